/*
 * Brings a named resource into the local resource folders, along with the pictures a document
 * refers to. LoadPPDFromInet resets the state of one operation and asks GetHTTPResource first for
 * the description and then for the document. GetHTTPResource turns the name into a local path and
 * an address, has Fetch stream the answer to disk, unpacks it and calls itself for the pictures.
 * While data comes, HttpData lets events run, so a click can set cancelled_, which the transfer
 * checks after each progress report.
 */
#include "framework/designer/Fehttp.h"

#include "framework/designer/DesignerControls.h"

#include "framework/multidoc/PPUMulDoc.h"
#include "framework/tools/Uzip.h"

#include "framework/values/AnsiText.h"
#include "framework/values/Uresour.h"

#include "platform/http/LoaderPage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/GraphicTools.h"
#include "platform/widgets/RichText.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

QString qorRootPPD;
TEHTTPForm* EHTTPForm = nullptr;

namespace {

// What ends a transfer the user cancelled; not an error to show.
struct Cancelled {};

// Documents and their archives may be large and come slowly.
constexpr TLoaderLimits kLimits{300, int64_t(256) * 1024 * 1024};

// Stored paths name files without regard to case, so a folder not made yet may be spelt either way.
bool insideResourceFolders(const QString& path) {
    // Both paths are resolved and cleaned first, so ".." steps are folded away before the prefixes
    // are compared.
    const QString clean = QDir::cleanPath(designer::Resolved(path));
    for (const QString& folder : ResourcePath()) {
        const QString base = QDir::cleanPath(designer::Resolved(folder));
        // The added slash keeps a sibling out: "c:/res" does not match "c:/res2/a.ppd". An empty
        // base is skipped, since its prefix would be a bare "/" and match every path starting with
        // one.
        if (!base.isEmpty() && clean.startsWith(base + u'/', Qt::CaseInsensitive) &&
            IsInsideFolderPath(clean.mid(base.size() + 1)))
            return true;
    }
    return false;
}

}  // namespace

TEHTTPForm::TEHTTPForm(QWidget* Owner)
    : QDialog(Owner),
      LMain(new QLabel(this)),
      RE(new QTextEdit(this)),
      ProgressBar(new QProgressBar(this)),
      Gauge(new QProgressBar(this)),
      StatusPanel(new QLabel(this)),
      btnCancel(new QPushButton(QStringLiteral("Отмена"), this)),
      http_(std::make_unique<TLoaderPage>(QString(), QStringLiteral("80"), kLimits)) {
    setWindowTitle(QStringLiteral("Internet"));
    LMain->setObjectName(QStringLiteral("LMain"));
    RE->setObjectName(QStringLiteral("RE"));
    RE->setReadOnly(true);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    Gauge->setObjectName(QStringLiteral("Gauge"));
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QProgressBar* bar : {ProgressBar, Gauge})
        bar->setRange(0, 100);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LMain);
    layout->addWidget(RE, 1);
    layout->addWidget(ProgressBar);
    layout->addWidget(Gauge);
    layout->addWidget(StatusPanel);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    resize(420, 300);
    connect(btnCancel, &QPushButton::clicked, this, &TEHTTPForm::Cancel);

    http_->SetUserAgent("Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)");
    // Caching allowed: no request asks the caches to go to the server.
    http_->Headers = {
        "Accept: application/octet-stream, image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"};
    // Only differences between two readings are used, so the timer may start at the first call.
    Clock = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return int64_t(timer.elapsed());
    };
}

// Another window may have taken the global since, so it is cleared only while it still points
// here.
TEHTTPForm::~TEHTTPForm() {
    if (EHTTPForm == this)
        EHTTPForm = nullptr;
}

// Only raises the flag. Fetch sees it after the next progress report and throws Cancelled, and
// GetHTTPResource tests it on entry.
void TEHTTPForm::Cancel() {
    cancelled_ = true;
}

void TEHTTPForm::reject() {
    Cancel();
    QDialog::reject();
}

// No timer drives this. It is polled from the download steps and the data reports, so the window
// appears at the first such call past the limit.
void TEHTTPForm::CheckVisible() {
    if (!isVisible() && Clock() - startTime_ > 2000)
        show();
}

void TEHTTPForm::SetDescriptionBack(Qt::GlobalColor color) {
    QPalette palette = RE->palette();
    palette.setColor(QPalette::Base, color);
    RE->setPalette(palette);
}

// The white background marks a description that has arrived; a file that cannot be opened leaves
// the field as it was. Rich text is recognised by content, not by extension.
void TEHTTPForm::ShowDescription(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QString text = qor::fromAnsi(in.readAll());
    RE->clear();
    if (IsRichText(text)) {
        QTextCursor cursor(RE->document());
        InsertRichText(cursor, text);
    } else {
        RE->setPlainText(text);
    }
    SetDescriptionBack(Qt::white);
}

bool TEHTTPForm::LoadPPDFromInet(const QString& Name, const QString& Request, bool Reload) {
    // The transfer lets events run, and one of them may ask for another download.
    if (running_)
        return false;
    // Answered before running_ is set, so this return has no state to undo.
    if (!Name.contains(u'@') && Request.isEmpty())
        return QFileInfo(designer::Resolved(GetResource(Name))).isFile();
    running_ = true;
    bool result = false;
    // A standard exception ends here as a message and False, so the lines after the block still
    // hide the window and clear running_. Leaving that flag set would refuse every later download.
    try {
        setWindowTitle(QStringLiteral("Получение документа с сервера ") + qorRootPPD);
        cancelled_ = false;
        visited_.clear();
        RE->clear();
        SetDescriptionBack(Qt::gray);
        LMain->setText(Name);
        ProgressBar->setValue(0);
        Gauge->setValue(0);
        StatusPanel->clear();
        // Set before the first GetHTTPResource, whose CheckVisible measures from it.
        startTime_ = Clock();
        QString name = Name;
        if (!name.toLower().contains(QStringLiteral(".ppd")))
            name += QStringLiteral(".ppd");
        bool stopped = false;
        if (Request.isEmpty()) {
            // The last three characters are swapped: "@docs\a.ppd" asks for "@docs\a.rtf". The
            // result is ignored, because a document without a description is still fetched.
            const QString description = name.left(name.size() - 3) + QStringLiteral("rtf");
            GetHTTPResource(description, 0, 5, QString(), Reload);
            stopped = cancelled_;
            const QString file = designer::Resolved(rtl::ansiLowerCase(GetResource(description)));
            if (!stopped && QFileInfo(file).isFile())
                ShowDescription(file);
        }
        if (!stopped)
            result = GetHTTPResource(name, 6, 100, Request, Reload);
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QStringLiteral("Ошибка"),
                 QStringLiteral("Ошибка загрузки документа:\"%1\"").arg(QString::fromUtf8(e.what())),
                 rtl::mbOK);
        result = false;
    }
    if (isVisible())
        hide();
    running_ = false;
    return result;
}

void TEHTTPForm::StatusError(const QString& text) {
    StatusPanel->setText(currentName_ + QStringLiteral(" ошибка \"") + text + u'"');
}

bool TEHTTPForm::GetHTTPResource(const QString& Name, int From, int To, const QString& Request, bool Reload) {
    CheckVisible();
    if (cancelled_ || Name.isEmpty())
        return false;
    // These members describe the resource under way and are overwritten by the nested calls for
    // pictures, so nothing may rely on them after that loop. For a share of 6 to 100 the middle is
    // 6 + 94 / 2 = 53, where this resource's own transfer ends.
    progressFrom_ = From;
    progressMiddle_ = From + (To - From) / 2;
    currentName_ = Name;
    // Lower-cased as the server's names are, and resolved at every use.
    const QString local = rtl::ansiLowerCase(GetResource(Name));
    // Checked before anything is deleted: a request names its own target.
    if (local.isEmpty() || !insideResourceFolders(local)) {
        StatusError(QStringLiteral("путь вне папок ресурсов"));
        return false;
    }
    // A document that names itself, or two that name each other, are fetched once.
    const QString key = rtl::ansiUpperCase(Name);
    if (visited_.contains(key))
        return QFileInfo(designer::Resolved(local)).isFile();
    // Entered before the transfer, so a failed resource is not tried again in this operation. It
    // also precedes the deletion below: with Reload, a second mention keeps the file just fetched.
    visited_.insert(key);
    // Reload works by deletion: the existence test below then fails and the fetching branch is
    // taken.
    if (Reload)
        QFile::remove(designer::Resolved(local));

    if (QFileInfo(designer::Resolved(local)).isFile()) {
        StatusPanel->setText(Name);
    } else {
        // Opening a file for writing does not create its folders.
        QDir().mkpath(QFileInfo(designer::Resolved(local)).path());
        QString target = local;
        QString url = Request;
        bool packed = false;
        if (url.isEmpty()) {
            // Drops the "@" and any leading slashes, since qorRootPPD already ends with one:
            // "@\Docs\A.ppd" adds "docs/a.zip" to the root once lower-cased and renamed below.
            QString path = Name.mid(1);
            path.replace(u'\\', u'/');
            while (path.startsWith(u'/'))
                path.remove(0, 1);
            url = (qorRootPPD + path).toLower();
            // A document travels packed.
            if (url.contains(QStringLiteral(".ppd"))) {
                url = url.left(url.size() - 3) + QStringLiteral("zip");
                target = designer::ChangeFileExt(local, QStringLiteral(".zip"));
                packed = true;
            }
        }
        if (!Fetch(url, target) || !QFileInfo(designer::Resolved(target)).isFile())
            return false;
        if (packed) {
            CheckVisible();
            const QString archive = designer::Resolved(target);
            // A failed unpacking may leave part of the document, so that is removed and cannot
            // pass for a finished one. The archive goes in either case, and the test after it also
            // catches an archive that did not hold the expected name.
            try {
                qorUnZip(archive, QFileInfo(designer::Resolved(local)).path(), QString());
            } catch (const rtl::Exception& e) {
                StatusError(e.message());
                QFile::remove(designer::Resolved(local));
            }
            QFile::remove(archive);
            if (!QFileInfo(designer::Resolved(local)).isFile())
                return false;
        }
    }

    // Reached for a document that was already here too, so its absent pictures are still fetched.
    // The path is lower-cased, so this plain comparison is enough.
    if (QFileInfo(local).fileName().contains(QStringLiteral(".ppd"))) {
        rtl::StringList pictures;
        {
            // The inner block frees the loaded document before the downloads start; only the list
            // of names lives on.
            qor::TPPUMulDoc doc;
            doc.cmdLoad(designer::Resolved(local));
            doc.cmdRequestResourcesList(pictures);
        }
        const int n = pictures.count();
        // Equal whole slices: 6 to 100 with 4 pictures gives a step of 23, the first taking 6 to
        // 29 and the last 75 to 98. A picture that fails does not change the answer for the
        // document.
        const int step = n > 0 ? (To - From) / n : 0;
        for (int i = 0; i < n; ++i) {
            // Only references are fetched: any other name in a downloaded document is no file of ours.
            if (pictures.at(i).startsWith(u'@'))
                GetHTTPResource(pictures.at(i), From + step * i, From + step * (i + 1), QString(), Reload);
        }
    }
    return true;
}

bool TEHTTPForm::Fetch(const QString& url, const QString& target) {
    const QString file = designer::Resolved(target);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        StatusError(win::ownErrorWords(out.errorString()));
        return false;
    }
    int64_t size = 0;
    try {
        // Pieces go to disk as they come, so the whole answer is never gathered here. The cancel
        // flag is tested after HttpData, because that is where the click gets handled.
        http_->Get(
            url,
            [&](QByteArrayView piece) {
                if (out.write(piece.data(), piece.size()) != piece.size())
                    throw rtl::Exception(win::ownErrorWords(out.errorString()));
                size += piece.size();
            },
            [this](int64_t received, int64_t length) {
                HttpData(received, length);
                if (cancelled_)
                    throw Cancelled{};
            });
        // Writes are buffered, so a full disk may show only here, while the failure can still
        // remove the file.
        if (!out.flush())
            throw rtl::Exception(win::ownErrorWords(out.errorString()));
    } catch (const Cancelled&) {
        // Closed first, since Windows does not delete a file that is still open.
        out.close();
        QFile::remove(file);
        return false;
    } catch (const rtl::Exception& e) {
        out.close();
        QFile::remove(file);
        StatusError(e.message());
        return false;
    }
    out.close();
    HttpDocEnd(size);
    return true;
}

void TEHTTPForm::HttpData(int64_t Received, int64_t Length) {
    CheckVisible();
    if (Length > 0) {
        StatusPanel->setText(QStringLiteral("%1 (%2/%3)").arg(currentName_).arg(Received).arg(Length));
        // With a share of 6 to 53 and 50 of 200 bytes, part is 0.25: ProgressBar gets 6 +
        // nearest(11.75) = 18 and Gauge 25.
        const double part = double(Received) / double(Length);
        ProgressBar->setValue(progressFrom_ + vcl::nearest(part * (progressMiddle_ - progressFrom_)));
        Gauge->setValue(vcl::nearest(part * 100));
    } else {
        // A chunked answer announces no length: the bytes alone.
        StatusPanel->setText(QStringLiteral("%1 (%2)").arg(currentName_).arg(Received));
    }
    // Handles the cancel click and repaints. An event may also ask for another download, which
    // running_ turns away.
    vcl::processMessages();
}

void TEHTTPForm::HttpDocEnd(int64_t Size) {
    CheckVisible();
    StatusPanel->setText(QStringLiteral("%1 (%2)").arg(currentName_).arg(Size));
    // An answer without a length has not moved the bars, so both are brought to their end here.
    ProgressBar->setValue(progressMiddle_);
    Gauge->setValue(100);
    vcl::processMessages();
}
