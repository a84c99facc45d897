/*
 * Stands for one translatable text as such, without the text itself, so that other records can
 * refer to it by id.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! A translatable field.
struct TranslationField final : public OstrelEntity
{
    QString FieldName = QStringLiteral("");
};
BOOST_DESCRIBE_STRUCT(TranslationField, (OstrelEntity), (FieldName))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::TranslationField>
{
    // FieldName is not the translated text; that is held in the Translations records, one for each
    // language.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "FieldName", .Key = "field_name", .Required = JsonRequired::DisallowNull},
    };
};
