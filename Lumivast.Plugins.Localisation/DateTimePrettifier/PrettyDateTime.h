#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/DateTimePrettifierState.h"
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTimeTranslationConfiguration.h"
#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! A timestamp told relative to a reference time: just now, minutes or hours ago or left on the
//! same day, yesterday and tomorrow, days, weeks, months or years ago or left. It picks a text
//! key and two format arguments (the amount, then the timestamp) and asks its language binder
//! for the text, so the wording lives in the dictionaries; per category the configuration may
//! ask for the one default text instead. Date-times compare by their clock values.
class PrettyDateTime
{
public:
    //! Asks a binder for one keyed text.
    using Translator = std::function<QString(const Framework::ILanguageBinder&)>;

    //! Without a configuration, a new one from the current defaults.
    PrettyDateTime(Common::System::DateTime timestamp, std::shared_ptr<Framework::ILanguageBinder> binder,
                   std::optional<PrettyDateTimeTranslationConfiguration> configuration = std::nullopt);

    //! The time the timestamp is told against: the one set, else the current local time, read
    //! anew each time.
    [[nodiscard]] Common::System::DateTime ReferenceTimestamp() const;
    void SetReferenceTimestamp(Common::System::DateTime referenceTimestamp);
    [[nodiscard]] const Common::System::DateTime& Timestamp() const noexcept { return _timestamp; }
    [[nodiscard]] const std::shared_ptr<Framework::ILanguageBinder>& LanguageBinder() const noexcept
    {
        return _languageBinder;
    }
    void SetLanguageBinder(std::shared_ptr<Framework::ILanguageBinder> binder) { _languageBinder = std::move(binder); }
    [[nodiscard]] const PrettyDateTimeTranslationConfiguration& TranslationConfiguration() const noexcept
    {
        return _translationConfiguration;
    }

    //! The relative text. NullReferenceException without a language binder.
    [[nodiscard]] QString ToString() const;

    //! The rules of the reference day, of the past and of the future; `diff` is the reference
    //! minus the timestamp.
    [[nodiscard]] QString IsReferenceDay(Common::System::TimeSpan diff) const;
    [[nodiscard]] QString WasInPast(Common::System::TimeSpan diff) const;
    [[nodiscard]] QString IsInFuture(Common::System::TimeSpan diff) const;

    //! The translator's text when `translation` is Translate, else `DefaultTranslate`.
    [[nodiscard]] QString Translate(DateTimePrettifierState translation, const Common::System::DateTime& timestamp,
                                    const Translator& translator) const;
    //! "prettydatetime_default" with the arguments (nothing, timestamp).
    [[nodiscard]] QString DefaultTranslate(const Common::System::DateTime& timestamp) const;

private:
    // The keyed text with (argument, timestamp), or the default text, as `translation` says.
    [[nodiscard]] QString Text(DateTimePrettifierState translation, const QString& key, const QVariant& argument) const;
    [[nodiscard]] const Framework::ILanguageBinder& Binder() const;

    std::optional<Common::System::DateTime> _referenceTimestamp;
    Common::System::DateTime _timestamp;
    std::shared_ptr<Framework::ILanguageBinder> _languageBinder;
    PrettyDateTimeTranslationConfiguration _translationConfiguration;
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
