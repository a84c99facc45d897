/*
 * Defines the record that the download benchmarks transfer and starts a server filled with such
 * records. The path and credentials here are used on both sides: ServeParts writes them into the
 * server's seed file, and the download signs in and asks for parts with them.
 */
#pragma once

#include "bench/support/ReferenceServerProcess.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include <QString>
#include <QUuid>

#include <boost/describe.hpp>

#include <cstdint>
#include <fstream>

namespace Bench {

//! 15 columns: the 7 of the engine's base record and 8 of its own.
struct Part : public Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity
{
    QString Name;
    QString Code;
    QString Description;
    QString Category;
    QString Note;
    std::int32_t Level = 0;
    double Weight = 0;
    bool Active = false;
};
// The base is named as well, so code that walks the description can reach its columns too.
BOOST_DESCRIBE_STRUCT(Part, (Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity),
                      (Name, Code, Description, Category, Note, Level, Weight, Active))

//! The server path of the parts and the one user of the server that serves them.
inline const QString PartPath = QStringLiteral("api/parts");
// This and the password go into the seed's JSON unescaped, so neither may hold a quotation mark or
// a backslash.
inline const QString PartUserEmail = QStringLiteral("bench@example.test");
inline const QString PartUserPassword = QStringLiteral("pw");

//! The reference-server program serving `rows` parts, `pageSize` a page.
inline ReferenceServerProcess ServeParts(std::int64_t rows, int pageSize)
{
    return ReferenceServerProcess(
        [rows](const QString& seed) {
            // The seed is written as a stream, so a million rows never sit in memory as one text.
            // Zero rows give an empty array.
            std::ofstream out(seed.toStdString());
            out << R"({"users":[{"email":")" << PartUserEmail.toStdString() << R"(","password":")"
                << PartUserPassword.toStdString() << R"("}],"paths":{")" << PartPath.toStdString() << R"(":[)";
            for (std::int64_t i = 0; i < rows; ++i) {
                if (i > 0)
                    out << ',';
                // The values cycle with i: row 1234 gets category 34, level 2, weight 58.5 and
                // active true.
                out << R"({"Id":")" << QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                    << R"(","name":"Part )" << i << R"(","code":"P-)" << i
                    << R"(","description":"A spare part of a casting mould, as the catalogue describes it","category":"Category )"
                    << i % 40 << R"(","note":null,"level":)" << i % 7 << R"(,"weight":)" << (i % 1000) * 0.25
                    << R"(,"active":)" << ((i % 3) != 0 ? "true" : "false") << '}';
            }
            out << "]}}";
        },
        pageSize);
}

} // namespace Bench
