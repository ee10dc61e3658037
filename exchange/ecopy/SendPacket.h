// The packet of a remote check: the copy tables the request kind's list names, cut down to the chosen
// declarations, with the job table JOB.DBF (a row per record of the first table) and the job text the
// request builder wrote, all packed into DECL.ZIP of the packet folder. Records are copied as raw
// record buffers; only memo fields are copied one by one.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TCopyFile;
class TLTable;

// Builds DECL.ZIP in the packet folder from the list file's names: each copy table of the copy folder is
// copied into the temporary folder (every record when keys is empty), memo files and the job files
// travel as they are there, and names that are not in the copy folder are left out. The list file and
// the temporary folder are gone afterwards, also after an error. No list file: no packet. progress
// hears the share done (0 to 100). Raises rtl::Exception.
void PackForSending(const QString& packetFolder, const QString& tempFolder, const QString& copyFolder,
                    const QString& listFile, int sendMode, const QStringList& keys,
                    const std::function<void(int percent)>& progress = {});

// Copies the records of a copy table whose declaration key is among keys (all of them with copyAll, and
// always those of an entry without a key expression) to destination, appending to one that exists and
// making it with the source's structure otherwise. withJob makes JOB.DBF beside the destination with a
// row per record copied. Raises "Невозможно открыть файл <path>".
void CopyTableByKeys(const QString& destination, const QString& source, const TCopyFile* entry, bool withJob,
                     bool copyAll, const QStringList& keys, int sendMode);

// Appends the current record of the source area to the destination area with the memo fields named,
// byte for byte. Raises "Ошибка копирования МЕМО-поля!".
void CopyRecordWithMemos(int sourceArea, int destinationArea, const QStringList& memoFields);

// Makes JOB.DBF in the folder and opens it exclusively. Raises "Ошибка создания файла JOB.DBF\rвозможно
// отсутствует свободное место" or "Ошибка открытия файла JOB.DBF\rвозможно отсутствует свободное место".
std::unique_ptr<TLTable> CreateJobTable(const QString& folder);
