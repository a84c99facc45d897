/*
 * Holds a single translated text. A ServiceGroup, for example, leads by NameTranslationId to a
 * translation field, and the record here with that id and the wanted LanguageCode gives the words
 * to show.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One text of the translation field TranslationFieldId in the language LanguageCode ("de-DE").
struct Translations final : public OstrelEntity
{
    QUuid TranslationFieldId;
    QString LanguageCode = QStringLiteral("");
    QString Translation = QStringLiteral("");
};
BOOST_DESCRIBE_STRUCT(Translations, (OstrelEntity), (TranslationFieldId, LanguageCode, Translation))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Translations>
{
    // The key for TranslationFieldId is "translation_field", without an "_id" ending. None of the
    // three values may be null.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "TranslationFieldId", .Key = "translation_field", .Required = JsonRequired::DisallowNull},
        {.Member = "LanguageCode", .Key = "language_code", .Required = JsonRequired::DisallowNull},
        {.Member = "Translation", .Key = "translation", .Required = JsonRequired::DisallowNull},
    };
};
