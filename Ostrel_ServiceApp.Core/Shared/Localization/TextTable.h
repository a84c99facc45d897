#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! The application's one string table: the fixed texts of the user interface and the PDF report,
//! in German, keyed exactly (letter case included). Texts that come from the server are not here.
class TextTable
{
public:
    TextTable() = delete;

    struct Entry
    {
        QStringView Key;
        QStringView Text;
    };

    //! The name of the embedded table.
    static constexpr QStringView ResourceName = u"Ostrel_ServiceApp.Core.Shared.Localization.TextResource";

    //! Every key with its text, in the table's order.
    [[nodiscard]] static std::span<const Entry> All() noexcept;
    //! The text of the key, or a null QString when the table has no such key.
    [[nodiscard]] static QString Find(QStringView key);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
