#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Localization/ResourceManager.h"

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! The application's shared resource manager over the string table, through which the PDF report,
//! the mould screens and TranslateExtension read their texts. Created on first use, then kept.
class LocalizationResources
{
public:
    LocalizationResources() = delete;

    [[nodiscard]] static const ResourceManager& Instance();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
