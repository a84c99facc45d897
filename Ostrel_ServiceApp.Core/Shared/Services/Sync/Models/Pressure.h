/*
 * Describes one pressure test as a record that points to its checklist result, with a reflection
 * list and a JSON table that must both follow the fields.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! The pressure test of the result ChecklistResultId: medium Type ("air" or "water"), test pressure,
//! holding time, temperature and the two findings.
struct Pressure final : public OstrelEntity
{
    QUuid ChecklistResultId;
    QString Type = QStringLiteral("");
    // An empty optional means no value was given, which differs from a measured 0. As a float it
    // is inexact: 6.1 is held as about 6.0999999, so it does not equal the double 6.1.
    std::optional<float> PressureValue;
    std::optional<std::int32_t> Time;
    std::optional<std::int32_t> Temperature;
    // A plain bool has no third state: false stands both for "no drop" and for "not filled in
    // yet".
    bool PressureDrop = false;
    bool PressureLeak = false;
};
BOOST_DESCRIBE_STRUCT(Pressure, (OstrelEntity),
                      (ChecklistResultId, Type, PressureValue, Time, Temperature, PressureDrop, PressureLeak))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Pressure>
{
    // Two keys differ from their fields: ChecklistResultId is "deliver_control_check_result_id"
    // and PressureValue is "pressure". The optional measurements use Default, while the others
    // refuse null.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistResultId", .Key = "deliver_control_check_result_id", .Required = JsonRequired::DisallowNull},
        {.Member = "Type", .Key = "type", .Required = JsonRequired::DisallowNull},
        {.Member = "PressureValue", .Key = "pressure", .Required = JsonRequired::Default},
        {.Member = "Time", .Key = "time", .Required = JsonRequired::Default},
        {.Member = "Temperature", .Key = "temperature", .Required = JsonRequired::Default},
        {.Member = "PressureDrop", .Key = "pressure_drop", .Required = JsonRequired::DisallowNull},
        {.Member = "PressureLeak", .Key = "pressure_leak", .Required = JsonRequired::DisallowNull},
    };
};
