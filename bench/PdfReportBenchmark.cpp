// The PDF report of a mould: one document of 20 pages (the mould page and 19 entry pages with
// four 2000 x 1500 JPEG photos and a text each). Counters: milliseconds per page and the peak
// resident memory of the process. The layout pass and the photo decoding are timed alone as
// well, to show where the time goes.

#include "bench/support/GuiBenchmarkMain.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfImages.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfWriterCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace Ostrel_ServiceApp::Core::Shared::Pdf;
namespace Snap = Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot;

constexpr int Pages = 20;
constexpr int PhotosPerPage = 4;

Snap::PhotoSnapshot CameraPhoto(int seed)
{
    // Gradients and a few shapes, so the JPEG is neither trivial nor noise.
    QImage image(2000, 1500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 2000, 1500);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 200));
    gradient.setColorAt(1, QColor::fromHsv((seed * 91) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((seed + i * 17) % 360, 180, 220));
        painter.drawEllipse(QPointF((i * 211 + seed * 13) % 2000, (i * 127 + seed * 7) % 1500), 120, 80);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return Snap::PhotoSnapshot{bytes, {}};
}

const Snap::ChecklistSnapshot& Checklist()
{
    static const Snap::ChecklistSnapshot checklist = [] {
        Snap::ChecklistSnapshot list{QStringLiteral("Wartung"), {}};
        for (int page = 1; page < Pages; ++page) {
            Snap::EntrySnapshot entry;
            entry.Name = QStringLiteral("Prüfpunkt %1").arg(page);
            entry.Text = QStringLiteral("Oberfläche und Kühlkanäle prüfen, Maße größer 2 mm melden.");
            entry.Result = Snap::ResultSnapshot{};
            entry.Result->Status = Snap::PdfEntryStatus::Finished;
            entry.Result->Text = QStringLiteral("Keine Risse, leichte Abnutzung an der Trennebene.");
            for (int i = 0; i < PhotosPerPage; ++i)
                entry.Result->Images.append(CameraPhoto(page * PhotosPerPage + i));
            list.Entries.append(entry);
        }
        return list;
    }();
    return checklist;
}

Snap::MouldSnapshot Mould()
{
    Snap::MouldSnapshot mould;
    mould.Name = QStringLiteral("Form 12");
    mould.OstrelId = QStringLiteral("OS-4711");
    mould.ManufacturingDate = QDateTime::currentDateTime();
    return mould;
}

double PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Report20Pages(benchmark::State& state)
{
    const auto& checklist = Checklist();
    const auto mould = Mould();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = PdfReportRenderer::GeneratePDFForChecklist(checklist, mould, QDate::currentDate());
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    // Seconds per page (printed with an SI prefix: "14m" is 14 ms).
    state.counters["per_page"] = benchmark::Counter(static_cast<double>(Pages) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = PeakMemoryMiB();
    state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Report20Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The layout pass alone: text measurement and reading the photos' headers.
void BM_LayoutPass(benchmark::State& state)
{
    const auto& checklist = Checklist();
    const auto mould = Mould();
    for (auto _ : state) {
        PdfWriterCanvas canvas;
        PdfDocumentBuilder builder(canvas);
        builder.GeneratePDFForChecklist(checklist, mould, QDate::currentDate());
        benchmark::DoNotOptimize(builder.PageCount());
    }
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding the report's 76 photos at their printed size (JPEG decodes at a reduced scale).
void BM_DecodePhotos(benchmark::State& state)
{
    const auto& checklist = Checklist();
    const QSize printed(198, 149);
    for (auto _ : state)
        for (const auto& entry : checklist.Entries)
            for (const auto& photo : entry.Result->Images)
                benchmark::DoNotOptimize(PdfImages::DecodePhoto(photo, printed).constBits());
}
BENCHMARK(BM_DecodePhotos)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return Bench::RunGuiBenchmarks(argc, argv);
}
