// The document manager as the editor windows see it until its window is built: the declaration it
// holds as its source (it takes the document over) and the documents reported made on its basis, kept
// in order so that the manager can show them.
#pragma once

#include <QList>
#include <QString>

#include <memory>

class TArcDocument;

class TfrmDocMan {
  public:
    ~TfrmDocMan();
    // The saved declaration the manager works from; it owns it from now on (the one before goes).
    void SetSource(TArcDocument* document);
    TArcDocument* Source() const { return source_.get(); }
    // A document made on the basis of the source: the source's archive code, the kind and a text such
    // as " Арх.№ 000012".
    void MarkDocumentMade(int archiveCode, int kind, const QString& text);
    struct TMade {
        int ArchiveCode;
        int Kind;
        QString Text;
    };
    const QList<TMade>& Made() const { return made_; }
    // Its window is open and shown.
    bool Visible = false;

  private:
    std::unique_ptr<TArcDocument> source_;
    QList<TMade> made_;
};

// The manager when it exists; nullptr when none.
TfrmDocMan* FindDocManager();
// The manager, made when there is none.
TfrmDocMan* DocManager();
void FreeDocManager();
