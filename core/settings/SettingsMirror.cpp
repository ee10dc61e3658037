/*
 * Builds the settings mirror in a temporary DBF table and swaps it in for the old one. The
 * constructor creates the table with all its blank records, WriteMirrorRow fills single rows
 * through HasField and SetField, and Commit closes and renames it. An open table_ means not yet
 * committed: the destructor then discards the temporary file, so an error between construction and
 * Commit leaves the old mirror untouched.
 */
#include "core/settings/SettingsMirror.h"
#include "platform/win/FileOps.h"

#include "core/settings/SettingItems.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TempFiles.h"
#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/Table.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string ansi(const QString& text) {
    return win::fromUtf8(text.toStdString(), win::CodePage::Cp1251);
}

}  // namespace

TMirrorTable::TMirrorTable(const QString& storedPath) : target_(RealPath(storedPath)) {
    // The new table is built beside the old one, so that the rename that puts it in place stays within
    // one file system.
    temp_ = win::createTempFile(QFileInfo(target_).absolutePath(), QStringLiteral("~VR"));
    const std::vector<xbase::FieldSpec> fields = {
        {"KOD", 'N', 2, 0},
        {"OPISANIE", 'C', 30, 0},
        {"ZNACHENIE", 'C', 30, 0},
    };
    xbase::Table::create(temp_.toStdString(), fields, xbase::TableKind::Fox);
    table_ = xbase::Table::open(temp_.toStdString(), xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
    // The records must all exist beforehand, because SetField only moves to a record number and
    // never appends.
    for (int i = 0; i < kMirrorRecords; ++i)
        table_->appendBlank();
    table_->commit();
}

TMirrorTable::~TMirrorTable() {
    if (!table_)
        return;
    try {
        table_->close();
    } catch (const std::exception&) {
        // Removed below either way.
    }
    table_.reset();
    QFile::remove(temp_);
}

bool TMirrorTable::HasField(const QString& name) const {
    return table_ && table_->fieldIndex(name.toStdString()) >= 0;
}

void TMirrorTable::SetField(int32_t record, const QString& field, const QString& text) {
    const int index = table_->fieldIndex(field.toStdString());
    if (index < 0)
        return;
    table_->goTo(static_cast<uint32_t>(record));
    const int width = table_->field(index).width;
    // Cut by characters first, then padded with spaces to the full width, so that a shorter text
    // leaves nothing of an earlier value behind: "12" in a field of 30 becomes two digits and 28
    // spaces.
    std::string bytes = ansi(text.left(width));
    bytes.resize(static_cast<size_t>(width), ' ');
    table_->setFieldData(index, bytes);
}

void TMirrorTable::Commit() {
    table_->close();
    // From here the destructor no longer touches the temporary file; a failed rename therefore has
    // to remove it itself.
    table_.reset();
    if (std::rename(temp_.toStdString().c_str(), target_.toStdString().c_str()) != 0) {
        // Kept before QFile::remove, which may change errno.
        const int error = errno;
        QFile::remove(temp_);
        throw xbase::EngineError(xbase::kErrWrite, target_.toStdString() + ": " + win::systemErrorText(error),
                                 target_.toStdString());
    }
}

void WriteMirrorRow(TMirrorTable& table, int32_t record, const QString& value, const QString& key) {
    if (record == 0 || record > kMirrorRecords || !table.HasField(QStringLiteral("ZNACHENIE")))
        return;
    table.SetField(record, QStringLiteral("ZNACHENIE"), value);
    if (table.HasField(QStringLiteral("OPISANIE")))
        table.SetField(record, QStringLiteral("OPISANIE"), key);
}
