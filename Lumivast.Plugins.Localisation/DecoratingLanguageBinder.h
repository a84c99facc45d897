#pragma once

#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"

#include <memory>

namespace Lumivast::Plugins::Localisation {

//! The base of binders that wrap another binder; both lookups go to the inner one unchanged.
class DecoratingLanguageBinder : public Framework::ILanguageBinder
{
public:
    [[nodiscard]] const std::shared_ptr<Framework::ILanguageBinder>& InnerBinder() const noexcept { return _innerBinder; }

    [[nodiscard]] QString GetText(const QString& entryKey) const override;
    [[nodiscard]] QString GetText(const QString& entryKey, const QVariantList& args) const override;

protected:
    //! ArgumentNullException("innerBinder") for null.
    explicit DecoratingLanguageBinder(std::shared_ptr<Framework::ILanguageBinder> innerBinder);

private:
    std::shared_ptr<Framework::ILanguageBinder> _innerBinder;
};

} // namespace Lumivast::Plugins::Localisation
