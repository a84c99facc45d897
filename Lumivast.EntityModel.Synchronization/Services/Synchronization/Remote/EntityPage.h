#pragma once

#include <QString>

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! The server's page envelope of a paged endpoint ("data", "current_page", "next_page_url",
//! "max_version", ...). `Data` is absent when the page had no "data" list ("data" missing or
//! null), which a reader of pages treats as a broken page.
template <typename T>
struct EntityPage
{
    std::optional<std::vector<std::shared_ptr<T>>> Data;
    std::optional<std::int32_t> From;
    std::optional<std::int32_t> To;
    std::int32_t CurrentPage = 0;
    QString FirstPageUrl;
    std::int32_t LastPage = 0;
    QString LastPageUrl;
    QString NextPageUrl;
    QString PrevPageUrl;
    QString Path;
    std::int32_t PerPage = 0;
    std::int32_t Total = 0;
    std::optional<qint64> MaxVersion;

    //! Rewrites "http" links (not "https" ones, and not `Path`) of the four link fields to
    //! "https"; both tests are case-sensitive.
    void MakeUrlsHttps()
    {
        for (QString* url : {&FirstPageUrl, &LastPageUrl, &NextPageUrl, &PrevPageUrl})
            if (!url->isNull() && !url->startsWith(QLatin1String("https")) && url->startsWith(QLatin1String("http")))
                url->replace(0, 4, QStringLiteral("https"));
    }

    BOOST_DESCRIBE_CLASS(EntityPage, (), (Data, From, To, CurrentPage, FirstPageUrl, LastPage, LastPageUrl,
                                          NextPageUrl, PrevPageUrl, Path, PerPage, Total, MaxVersion),
                         (), ())
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
