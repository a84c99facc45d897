// Fuzz target: the JSON record converter reading a synchronised record (and a list of them) with
// every value form. What it reads must write back to text that reads back to the same text, so a
// value the converter accepts is one it can also send.

#include "fuzz/ClearFailure.h"
#include "fuzz/FuzzRecord.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Lumivast::Common::Serializing::Json::JsonConverter;
using Lumivast::Fuzzing::FuzzRecord;

template <typename T>
void ExpectStableRoundTrip(const T& value)
{
    const QByteArray written = JsonConverter::Serialize(value);
    const QByteArray again = JsonConverter::Serialize(JsonConverter::Deserialize<T>(written));
    if (written != again) {
        std::fprintf(stderr, "Round trip changed the text:\n%s\n%s\n", written.constData(), again.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Lumivast::Fuzzing::ExpectClearFailure([&] {
        const auto record = JsonConverter::Deserialize<std::shared_ptr<FuzzRecord>>(text);
        if (record)
            ExpectStableRoundTrip(record);
    });
    Lumivast::Fuzzing::ExpectClearFailure([&] {
        const auto records = JsonConverter::Deserialize<std::vector<std::shared_ptr<FuzzRecord>>>(text);
        ExpectStableRoundTrip(records);
    });
    return 0;
}
