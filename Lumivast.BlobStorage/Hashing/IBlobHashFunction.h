#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::BlobStorage::Hashing {

//! Computes the hash of a file as text; blobs are checked by comparing that text with their
//! checksum. Implementations must allow concurrent calls.
class IBlobHashFunction
{
public:
    virtual ~IBlobHashFunction() = default;

    [[nodiscard]] virtual QCoro::Task<QString> ComputeHash(QString filePath) = 0;

protected:
    IBlobHashFunction() = default;
    IBlobHashFunction(const IBlobHashFunction&) = default;
    IBlobHashFunction& operator=(const IBlobHashFunction&) = default;
};

using IBlobHashFunctionPtr = std::shared_ptr<IBlobHashFunction>;

} // namespace Lumivast::BlobStorage::Hashing
