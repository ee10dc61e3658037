// A declaration the check server can show again, as the server describes it in a named-value text:
// items "name=value" separated by "<next>". The choice window lists these.
#pragma once

#include <QChar>
#include <QString>

// The value of the first item with the name (letter case counts); ERemoteCheck "параметр с указанным
// именем (<name>) не найден в указанной строке" when there is none.
QString NamedValue(const QString& name, const QString& text);
// The text preceded by as many of the character as make it that long.
QString LeftFill(const QString& text, int length, QChar fill);

class TDeclInfo {
  public:
    // A missing item or a number that is none gives the field's default: -1 or empty.
    explicit TDeclInfo(const QString& text);

    int IdRec() const { return idRec_; }
    const QString& Date() const { return date_; }  // "dd.mm.yyyy"
    int ArchNum() const { return archNum_; }
    const QString& OtherInfo() const { return otherInfo_; }
    const QString& Customs() const { return customs_; }

  private:
    int idRec_ = -1;
    QString date_;
    int archNum_ = -1;
    QString otherInfo_;
    QString customs_;
};
