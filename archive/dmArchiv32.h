// The archive's data module: copying chosen documents into the long-term archive, and the program's zip
// services (pack, unpack and list a ZIP file) for the packets and samples other parts exchange.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class TSouz;

class TdmArchiv32 : public QObject {
    Q_OBJECT
  public:
    explicit TdmArchiv32(QObject* owner = nullptr);
    ~TdmArchiv32() override;

    // Copies the documents whose main records in sources[0] have the given numbers into the long-term
    // archive: the folder the user names ("Укажите каталог архива", not asked again with reuseLastFolder
    // once one is recorded), or, by the setting, a folder per month of each document's date under the
    // archive folder. sources are the kind's seven open archive tables (null or closed ones skipped).
    // True when a main record was written; false when none was or the folder choice was cancelled.
    // Errors pass on with the system's messages.
    bool ArchiveDocuments(const std::array<TSouz*, 7>& sources, int kind,
                          const std::vector<uint32_t>& records, bool reuseLastFolder);

    bool ZipFiles(const QStringList& files, const QString& zipFile);
    // An empty list unpacks every file of the archive.
    bool UnzipFiles(const QString& zipFile, const QString& folder, const QStringList& list,
                    bool recreateFolders);
    void ListZipFiles(const QString& zipFile, QStringList& list);
};

// The program's data module; nullptr while there is none.
TdmArchiv32* dmArchiv32();
