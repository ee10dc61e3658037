// What the value tree cannot tell about a field: its type, width, decimals and caption. The rules file
// gives them by field name, by the name of the tree node that holds the field, or by the node's class,
// the first that matches deciding; a field no rule names is a character field of the default width.
//   field FV12 N 15 2 Общая таможенная стоимость
//   node DateFrom D 8 0 Дата
//   class TBooleanValue L 1 0
//   default C 40 0
//   service FKOD_ARC FSTATUS ...         fields of the archive tables that have no field description
//   fixed ARCH_OB.DBF,ARCH_K_D.DBF FKOD_ARC:C:6,...   archive tables of a structure of their own (the
//                                        back side's rows of a field name and its text)
//   bynode 126 133                       kinds whose fields carry the names of the declaration's boxes for
//                                        values of their own: only the service fields go by their field rule
// The caption is the rest of the line and may be left out. Lines starting with "#" are comments.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

struct TTableField;

struct TFieldShape {
    QChar Type = u'C';
    int Width = 40;
    int Decimals = 0;
    QString Caption;
};

class TFieldRules {
  public:
    // Raises std::runtime_error naming the line of a rule that cannot be read.
    void Load(const QString& path);

    // The shape of a field of the document kind (-1: of no kind in particular).
    TFieldShape Shape(const QString& field, const QString& nodeName, const QString& className,
                      int documentKind = -1) const;
    bool IsService(const QString& field) const { return service_.contains(field); }
    // The structure of a table that has one of its own; nullptr for the others.
    const std::vector<TTableField>* FixedStructure(const QString& table) const;

  private:
    QHash<QString, TFieldShape> fields_, nodes_, classes_;
    QSet<QString> service_;
    QSet<int> nodeKinds_;
    QHash<QString, std::vector<TTableField>> fixed_;
    TFieldShape default_;
};
