#pragma once

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::PDF {

//! One PDF report file of a mould as the mould information form lists it: the name shown and
//! the full path that opens it. Both start empty and notify on a real change only.
class FileViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName NOTIFY FileNameChanged)
    Q_PROPERTY(QString FullPath READ FullPath WRITE SetFullPath NOTIFY FullPathChanged)

public:
    explicit FileViewModel(QObject* parent = nullptr);
    ~FileViewModel() override;

    [[nodiscard]] QString FileName() const { return _fileName; }
    void SetFileName(const QString& value);
    [[nodiscard]] QString FullPath() const { return _fullPath; }
    void SetFullPath(const QString& value);

signals:
    void FileNameChanged();
    void FullPathChanged();

private:
    QString _fileName = QStringLiteral("");
    QString _fullPath = QStringLiteral("");
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::PDF
