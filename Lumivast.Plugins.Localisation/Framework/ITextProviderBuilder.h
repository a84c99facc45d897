#pragma once

#include <QString>

namespace Lumivast::Plugins::Localisation::Framework {

//! Decides which texts are loaded, and (re)loads them for a language folder.
class ITextProviderBuilder
{
public:
    virtual ~ITextProviderBuilder() = default;

    virtual void LoadResources(const QString& whichLocalizationFolder) = 0;

protected:
    ITextProviderBuilder() = default;
    ITextProviderBuilder(const ITextProviderBuilder&) = default;
    ITextProviderBuilder& operator=(const ITextProviderBuilder&) = default;
};

} // namespace Lumivast::Plugins::Localisation::Framework
