#pragma once

#include <exception>

namespace Lumivast::Common::Sqlite::Exceptions {

//! The failure a record write reports: a SQLite constraint failure (result 19) becomes
//! UniqueConstraintViolationException, a full disk (13) DiskFullException, each with the SQLite
//! error inside; every other failure is answered unchanged.
class WriteFailureTranslation
{
public:
    WriteFailureTranslation() = delete;

    [[nodiscard]] static std::exception_ptr Translate(const std::exception_ptr& failure);
};

} // namespace Lumivast::Common::Sqlite::Exceptions
