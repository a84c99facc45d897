// One keystroke in the dashboard's search box over 10,000 moulds: from the new term to the
// updated rows of the mould list's model, against a bare loop over the same texts (lower-case
// and substring search, no view models, no model) as the floor, and the same loop over texts
// lower-cased beforehand. A frame is 16 ms.

#include "tests/Ostrel_ServiceApp.Core/support/MouldSelectionFakes.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

using Lumivast::Common::System::DateTime;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldSelectionViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using namespace Ostrel_ServiceApp::Testing;

namespace {

constexpr int MouldCount = 10000;

std::vector<std::shared_ptr<MouldViewModel>> Moulds()
{
    std::vector<std::shared_ptr<MouldViewModel>> moulds;
    moulds.reserve(MouldCount);
    for (int i = 0; i < MouldCount; ++i) {
        const QString n = QString::number(i);
        moulds.push_back(MakeMould(QStringLiteral("K-") + n, QStringLiteral("Kokille Breitseite ") + n,
                                   i % 2 ? QStringLiteral("CuAg") : QStringLiteral("CuCrZr"), QStringLiteral("CH-") + n,
                                   QStringLiteral("4500/") + n, QStringLiteral("ZN-") + n,
                                   DateTime(2000 + i % 25, 1 + i % 12, 1 + i % 28)));
    }
    return moulds;
}

// The two terms a keystroke goes between: "kokille breitseite 12" and one more digit.
const QString ShortTerm = QStringLiteral("kokille breitseite 12");
const QString LongTerm = QStringLiteral("kokille breitseite 123");

void SearchKeystroke(benchmark::State& state)
{
    MouldSelectionFakes fakes;
    fakes.useCases->Moulds = Moulds();
    const std::shared_ptr<MouldSelectionViewModel> selection =
        fakes.Make(std::make_shared<Lumivast::Framework::Events::EventAggregator>());
    MouldSelectionViewModel& vm = *selection;
    QCoro::waitFor(vm.LoadTranslationsAndGetGetMoulds());
    vm.SetSearchTerm(ShortTerm);
    bool longer = true;
    for (auto _ : state) {
        vm.SetSearchTerm(longer ? LongTerm : ShortTerm);
        benchmark::DoNotOptimize(vm.FilteredMoulds().rowCount());
        longer = !longer;
    }
}

// The seven texts of every mould, the date already as "dd.MM.yyyy"; with `preLowered` each
// lower-cased once beforehand, so that the loop only searches (the floor of the floor).
void BareLoop(benchmark::State& state, bool preLowered)
{
    const auto prepared = [preLowered](const QString& text) { return preLowered ? text.toLower() : text; };
    std::vector<std::array<QString, 7>> texts;
    for (const auto& mould : Moulds())
        texts.push_back({prepared(mould->OstrelId()), prepared(mould->Name()), prepared(mould->Material()),
                         prepared(mould->MaterialChargeNr()), prepared(mould->Order()), prepared(mould->OstrelDrawingNr()),
                         mould->ManufacturingDate().ToString(QStringLiteral("dd.MM.yyyy"))});
    bool longer = true;
    for (auto _ : state) {
        const QString term = longer ? LongTerm : ShortTerm;
        int hits = 0;
        for (const auto& fields : texts) {
            for (const QString& text : fields) {
                if (preLowered ? text.contains(term) : text.toLower().contains(term)) {
                    ++hits;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
        longer = !longer;
    }
}

} // namespace

BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BareLoop, LowerCasing, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BareLoop, PreLowered, true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}
