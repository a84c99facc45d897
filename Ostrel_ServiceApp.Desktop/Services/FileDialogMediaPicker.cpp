#include "Ostrel_ServiceApp.Desktop/Services/FileDialogMediaPicker.h"

#include "Ostrel_ServiceApp.Desktop/Services/FileDialogAnswer.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QQmlComponent>
#include <QUrl>

#include <memory>

namespace Ostrel_ServiceApp::Desktop::Services {

namespace {

// The dialog answers once: the picked file's URL, or an empty string when it was cancelled.
constexpr const char* DialogQml = R"qml(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    signal answered(string file)
    title: "Foto"
    fileMode: FileDialog.OpenFile
    nameFilters: ["JPEG (*.jpg *.jpeg *.JPG *.JPEG)"]
    onAccepted: answered(selectedFile.toString())
    onRejected: answered("")
}
)qml";

// What Qt's own file dialog is drawn with where the platform has no native one. Without it Qt
// crashes on opening the dialog, so the picker checks for it first and reports its absence.
constexpr const char* FolderModelQml = R"qml(
import Qt.labs.folderlistmodel
FolderListModel {}
)qml";

} // namespace

FileDialogMediaPicker::FileDialogMediaPicker(QQmlEngine* engine, QWindow* window) : _engine(engine), _window(window) {}

QCoro::Task<std::optional<QString>> FileDialogMediaPicker::CapturePhotoAsync()
{
    using Lumivast::Common::System::InvalidOperationException;
    if (!_engine)
        throw InvalidOperationException(QStringLiteral("The photo picker has no QML engine."));
    QQmlComponent folderModel(_engine);
    folderModel.setData(FolderModelQml, QUrl(QStringLiteral("qrc:/Ostrel_ServiceApp/FileDialogFolderModel.qml")));
    if (folderModel.isError())
        throw InvalidOperationException(
            QStringLiteral("The photo picker cannot be shown: %1").arg(folderModel.errorString()));
    QQmlComponent component(_engine);
    component.setData(DialogQml, QUrl(QStringLiteral("qrc:/Ostrel_ServiceApp/FileDialogMediaPicker.qml")));
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog)
        throw InvalidOperationException(QStringLiteral("The photo picker cannot be shown: %1").arg(component.errorString()));
    if (_window)
        dialog->setProperty("parentWindow", QVariant::fromValue(_window.data()));

    Lumivast::Common::Threading::TaskCompletionSource<QString> answer;
    FileDialogAnswer relay(answer);
    if (!QObject::connect(dialog.get(), SIGNAL(answered(QString)), &relay, SLOT(answered(QString))))
        throw InvalidOperationException(QStringLiteral("The photo picker gives no answer."));
    QMetaObject::invokeMethod(dialog.get(), "open");
    QCoro::Task<QString> answering = answer.Task();
    const QString file = co_await std::move(answering);
    if (file.isEmpty())
        co_return std::nullopt;
    const QUrl url(file);
    co_return url.isLocalFile() ? url.toLocalFile() : file;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
