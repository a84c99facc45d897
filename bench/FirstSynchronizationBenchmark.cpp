// The application's first synchronisation of a large data set: the application as the desktop
// builds it (its entity definitions, schema, chain builder and blob service over the desktop's
// platform services in a temporary folder), signed in as the technician through its sign-in
// service, then one run in both directions, as the synchronisation screen asks for it. The
// server is the reference-server program (its default page size) serving the demo seed with its
// moulds multiplied: each copy of a mould has a fresh id, and a mould with a spare-part list gets a
// fresh copy of the list and of the list's spare parts.
//
// The floor, measured right after the run against the same server, sends the run's GET requests
// (read from the server's request log) bare: through the same HTTP client, one after the other,
// each JSON reply decoded and dropped, nothing stored. Counters: moulds, requests (all of the
// run's), ms_per_mould and peak_mb (the process's peak resident memory during the run; the
// server is another process), and floor_gets, floor_ms, floor_ms_per_mould, floor_peak_mb.
//
// Runs under scripts/with-secret-service.sh: the sign-in keeps the user's tokens in the
// credential store.

#include "bench/support/GuiBenchmarkMain.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/ReferenceServerProcess.h"
#include "bench/support/SignedInJsonClient.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationInfo.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationSettings.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"
#include "Ostrel_ServiceApp.Desktop/Services/LocalCrashReporter.h"
#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingPageHost.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace Ostrel_ServiceApp;
namespace Sync = Lumivast::EntityModel::Synchronization;

const QString Email = QStringLiteral("technician@example.com");
const QString Password = QStringLiteral("demo-technician");
const QString MouldPath = QStringLiteral("api/product-data");
const QString ListPath = QStringLiteral("api/spare-part-list");
const QString PartPath = QStringLiteral("api/spare-parts");
const QString ListKey = QStringLiteral("spare_part_list_id");
const QString IdKey = QStringLiteral("Id");
//! The reference-server program's own default, as the run command serves it.
constexpr int PageSize = 100;

QString FreshId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

//! The demo seed with `moulds` moulds, made from its moulds in turn; the rest of the seed as it is.
void WriteMultipliedSeed(const QString& path, int moulds)
{
    QFile demo(QStringLiteral(REFERENCE_SERVER_DEMO_SEED));
    if (!demo.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo seed cannot be read");
    QJsonObject seed = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonObject paths = seed.value(QStringLiteral("paths")).toObject();
    const QJsonArray templates = paths.value(MouldPath).toArray();
    std::map<QString, QJsonObject> lists;
    for (const QJsonValue& list : paths.value(ListPath).toArray())
        lists[list.toObject().value(IdKey).toString()] = list.toObject();
    std::multimap<QString, QJsonObject> partsOfList;
    for (const QJsonValue& part : paths.value(PartPath).toArray())
        partsOfList.emplace(part.toObject().value(ListKey).toString(), part.toObject());

    QJsonArray newMoulds;
    QJsonArray newLists;
    QJsonArray newParts;
    for (int n = 0; n < moulds; ++n) {
        QJsonObject mould = templates.at(n % templates.size()).toObject();
        mould.insert(IdKey, FreshId());
        mould.insert(QStringLiteral("ostrel_id"), QStringLiteral("OS-%1").arg(100000 + n));
        mould.insert(QStringLiteral("name"), mould.value(QStringLiteral("name")).toString() + QStringLiteral(" %1").arg(n));
        const QString listId = mould.value(ListKey).toString();
        if (const auto list = lists.find(listId); list != lists.end()) {
            QJsonObject copy = list->second;
            copy.insert(IdKey, FreshId());
            newLists.append(copy);
            mould.insert(ListKey, copy.value(IdKey));
            const auto [begin, end] = partsOfList.equal_range(listId);
            for (auto part = begin; part != end; ++part) {
                QJsonObject partCopy = part->second;
                partCopy.insert(IdKey, FreshId());
                partCopy.insert(ListKey, copy.value(IdKey));
                newParts.append(partCopy);
            }
        }
        newMoulds.append(mould);
    }
    paths.insert(MouldPath, newMoulds);
    paths.insert(ListPath, newLists);
    paths.insert(PartPath, newParts);
    seed.insert(QStringLiteral("paths"), paths);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(seed).toJson(QJsonDocument::Compact)) < 0)
        throw std::runtime_error("the seed cannot be written");
}

//! Path and query of the GET requests among the log lines ("7 GET /api/x/sync?page=2 -> 200").
QStringList GetTargets(const QStringList& lines)
{
    QStringList targets;
    for (const QString& line : lines) {
        const QStringList parts = line.split(u' ');
        if (parts.size() >= 3 && parts.at(1) == u"GET")
            targets.append(parts.at(2).mid(1));
    }
    return targets;
}

//! The application over the desktop's platform services in a temporary folder, its gate feed not
//! started (the run's gate is opened by hand), signed in as the technician.
class SignedInApplication
{
public:
    explicit SignedInApplication(const QString& baseUrl)
    {
        Core::Shared::Configuration::ServerUrlOverride::Set(baseUrl);
        auto settings = std::make_shared<QSettings>(_root.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        auto platform = std::make_shared<Desktop::DesktopInitializer>(
            Desktop::Services::LocalFolders(_root.path()), std::make_shared<Testing::RecordingPageHost>(),
            std::make_shared<Desktop::Services::LocalCrashReporter>(), std::function<void(const QVariantMap&)>(), settings);
        Core::AppOverrides overrides;
        overrides.StartGateFeed = false;
        _app = std::make_unique<Core::App>(platform, overrides);
        QCoro::waitFor(_app->OnInitialized());
        if (!QCoro::waitFor(_app->AuthService()->Login(Email, Password)))
            throw std::runtime_error("the sign-in failed");
        _app->Engine().SynchronizationLock()->SetInternetAvailable(true);
        _app->Engine().SynchronizationLock()->SetViewAllowsSync(true);
    }
    ~SignedInApplication()
    {
        QCoro::waitFor(_app->AuthService()->Logout());
        _app.reset();
        Core::Shared::Configuration::ServerUrlOverride::Set(std::nullopt);
    }
    SignedInApplication(const SignedInApplication&) = delete;
    SignedInApplication& operator=(const SignedInApplication&) = delete;

    //! One run in both directions, as the synchronisation screen requests it; true when it succeeded.
    bool Synchronise()
    {
        const auto settings = std::make_shared<const Sync::SynchronizationSettings>(Sync::SynchronizationDirection::Both);
        const auto info = QCoro::waitFor(_app->Engine().SynchronizationService()->RequestSync(settings));
        if (!info)
            return false;
        QCoro::waitFor(info->SynchronizationTask());
        return info->Success();
    }

    [[nodiscard]] std::int64_t LocalMoulds() const
    {
        const auto user = QCoro::waitFor(_app->Engine().UserService()->GetCurrentActiveUser());
        return QCoro::waitFor(user->UserConnection->Connection()->ExecuteScalarAsync<std::int64_t>(
            QStringLiteral("select count(*) from \"Mould\"")));
    }

private:
    QTemporaryDir _root;
    std::unique_ptr<Core::App> _app;
};

//! The same GET requests, bare, one after the other; the seconds they took.
double FetchBare(const QString& baseUrl, const QStringList& targets)
{
    const auto client = Bench::SignedInJsonClient(baseUrl, Email, Password);
    QElapsedTimer timer;
    timer.start();
    for (const QString& target : targets) {
        const QByteArray reply = QCoro::waitFor(client->Get(target));
        if (reply.startsWith('{'))
            benchmark::DoNotOptimize(QJsonDocument::fromJson(reply).object().size());
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

void AppFirstSynchronisation(benchmark::State& state)
{
    const int moulds = int(state.range(0));
    const Bench::ReferenceServerProcess server([moulds](const QString& seed) { WriteMultipliedSeed(seed, moulds); },
                                               PageSize);
    for (auto _ : state) {
        QStringList requests;
        {
            SignedInApplication app(server.BaseUrl());
            const qsizetype before = server.RequestLines().size();
            Bench::ResetPeakMemory();
            QElapsedTimer timer;
            timer.start();
            const bool succeeded = app.Synchronise();
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            state.SetIterationTime(seconds);
            state.counters["peak_mb"] = Bench::PeakMemoryMegabytes();
            requests = server.RequestLines().mid(before);
            state.counters["moulds"] = moulds;
            state.counters["requests"] = double(requests.size());
            state.counters["ms_per_mould"] = seconds * 1000.0 / moulds;
            if (!succeeded || app.LocalMoulds() != moulds)
                state.SkipWithError("the run did not bring every mould");
        }
        // The floor: the run's GETs against the same server, after the application has gone.
        const QStringList targets = GetTargets(requests);
        Bench::ResetPeakMemory();
        const double floorSeconds = FetchBare(server.BaseUrl(), targets);
        state.counters["floor_gets"] = double(targets.size());
        state.counters["floor_ms"] = floorSeconds * 1000.0;
        state.counters["floor_ms_per_mould"] = floorSeconds * 1000.0 / moulds;
        state.counters["floor_peak_mb"] = Bench::PeakMemoryMegabytes();
    }
}

} // namespace

BENCHMARK(AppFirstSynchronisation)->Arg(2'000)->Arg(20'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return Bench::RunGuiBenchmarks(argc, argv);
}
