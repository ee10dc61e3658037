/*
 * Fills a list widget with one folder's path and sub-folders; SetDirectory rebuilds the items each
 * time, and each item carries its full path as user data.
 */
#include "platform/widgets/DirectoryList.h"

#include <QDir>
#include <QFileInfo>

TDirectoryList::TDirectoryList(QWidget* parent) : QListWidget(parent) {
    // The path is copied out of the item first, because SetDirectory clears the list and deletes
    // that item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetDirectory(item->data(Qt::UserRole).toString()); });
}

bool TDirectoryList::SetDirectory(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    clear();
    // The ancestors stand indented by depth above the folder, as a path read downwards.
    QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString prefix = QStringLiteral("/");
    auto add = [this](const QString& text, const QString& target, int depth) {
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + text, this);
        item->setData(Qt::UserRole, target);
        return item;
    };
    add(prefix, prefix, 0);
    int depth = 1;
    for (const QString& part : parts) {
        prefix = QDir::cleanPath(prefix + u'/' + part);
        add(part, prefix, depth++);
    }
    // The folder itself is the last row only until the sub-folders are added.
    setCurrentRow(count() - 1);
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs)
        add(sub, QDir::cleanPath(folder + u'/' + sub), depth);
    // Setting the same folder again rereads its sub-folders but sends no signal.
    if (folder != directory_) {
        directory_ = folder;
        emit DirectoryChanged(folder);
    }
    return true;
}
