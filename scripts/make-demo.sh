#!/usr/bin/env bash
# Builds the demo work folder: the settings files of data/demo, the converter Recast32 with its scheme
# and description tables under APPS, an empty archive folder, the
# reference tables of data/demo/tables/TABLES.txt made into DBF files (CP866, structural CDX) by
# dbftool, the catalogues and field lists the catalogue writer makes from the document models, and the
# viewer's document base over the reference books, and the printed forms of data/demo/forms that ppdform
# writes. Countries and currencies come from Debian's iso-codes data, with their Russian names.
# The update packet DEMO.pack for Packwell is made anew from data/demo/packet by packwell-pack, with the
# packet key and public key of the folder's Packwell.ini; the signing key stays in the build folder.
# Files already in the folder are kept, so settings and rows changed there survive.
#   scripts/make-demo.sh BUILD_DIR DEMO_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR DEMO_DIR" >&2
  exit 2
fi
build=$1
demo=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
tables="$source_dir/data/demo/tables"
dbftool="$build/apps/dbftool/dbftool"
catalogue="$build/apps/catalogue/catalogue"
ppdform="$build/apps/ppdform/ppdform"
recast="$build/apps/Recast32/Recast32"
iso=/usr/share/iso-codes/json

for tool in "$dbftool" "$catalogue" "$recast"; do
  if [ ! -x "$tool" ]; then
    echo "make-demo: $tool is not built" >&2
    exit 1
  fi
done
for f in iso_3166-1.json iso_4217.json; do
  if [ ! -f "$iso/$f" ]; then
    echo "make-demo: $iso/$f is missing (package iso-codes)" >&2
    exit 1
  fi
done

mkdir -p "$demo/ARCHIV" "$demo/DBF" "$demo/PRINTER" "$demo/APPS"
find "$source_dir/data/demo" -maxdepth 1 -type f -exec cp -n {} "$demo/" \;
find "$source_dir/data/demo/PRINTER" -maxdepth 1 -type f -exec cp -n {} "$demo/PRINTER/" \;
# The converter and its scheme. The program is copied, not linked, anew each time: it takes its own
# folder (the scheme's and the description tables') from where it runs.
find "$source_dir/data/demo/APPS" -maxdepth 1 -type f -exec cp -n {} "$demo/APPS/" \;
cp -f "$recast" "$demo/APPS/RECAST32.EXE.tmp"
mv -f "$demo/APPS/RECAST32.EXE.tmp" "$demo/APPS/RECAST32.EXE"
# The print library's list of forms and the sheet options of the declaration's form TD2, which a
# declaration window's print writes before it prints. The invoice's import scheme USERSF.ims, with the
# goods workbook GOODS.xls it reads, written from SAMPLES/GOODS.csv by Debian's python3-xlwt (codes stay
# texts, the other figures are numbers).
for sub in SAMPLES SAMPLES/FORMS PRINTER/FORMS; do
  mkdir -p "$demo/$sub"
  find "$source_dir/data/demo/$sub" -maxdepth 1 -type f ! -name '*.csv' -exec cp -n {} "$demo/$sub/" \;
done
if [ ! -e "$demo/SAMPLES/GOODS.xls" ]; then
  /usr/bin/python3 - "$source_dir/data/demo/SAMPLES/GOODS.csv" "$demo/SAMPLES/GOODS.xls" <<'PY'
import csv, os, sys
import xlwt
source, target = sys.argv[1], sys.argv[2]
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Товары")
with open(source, encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
for r, row in enumerate(rows):
    for c, text in enumerate(row):
        value = text
        if r > 0 and not rows[0][c].startswith("Код"):
            try:
                value = float(text)
            except ValueError:
                pass
        sheet.write(r, c, value)
book.save(target + ".tmp")
os.replace(target + ".tmp", target)
PY
fi
find "$source_dir/data/demo/DBF" -maxdepth 1 -type f -exec cp -n {} "$demo/DBF/" \;

# The demo's settings name its own folders as the program stores paths ("\" separators, a trailing
# "\"), so that its first start asks for none. A folder the user set there already is kept.
/usr/bin/python3 - "$(cd "$demo" && pwd)" "$demo/TALVIR.INI" <<'PY'
import os, sys
folder, ini = sys.argv[1], sys.argv[2]
stored = folder.replace("/", "\\").rstrip("\\") + "\\"
wanted = {"SharedDir": stored, "ArchDir": stored + "ARCHIV\\"}
with open(ini, encoding="cp1251", newline="") as f:
    lines = f.read().splitlines()
out, section, seen = [], None, set()
def add_missing():
    for key, value in wanted.items():
        if key not in seen:
            out.append(f"{key}={value}")
            seen.add(key)
for line in lines:
    stripped = line.strip()
    if stripped.startswith("[") and stripped.endswith("]"):
        if section == "gtdglobals":
            add_missing()
        section = stripped[1:-1].strip().lower()
        out.append(line)
        continue
    if section == "gtdglobals" and "=" in line:
        key, value = line.split("=", 1)
        key = key.strip()
        for name in wanted:
            if key.lower() == name.lower():
                seen.add(name)
                if not value.strip():
                    line = f"{key}={wanted[name]}"
    out.append(line)
if section == "gtdglobals":
    add_missing()
elif len(seen) < len(wanted):
    out.append("[GtdGlobals]")
    add_missing()
tmp = ini + ".tmp"
with open(tmp, "w", encoding="cp1251", newline="") as f:
    f.write("\r\n".join(out) + "\r\n")
os.replace(tmp, ini)
PY

# The viewer's document base "Справочники" over the reference books of DBF/: the center's settings with
# the manager's package beside the programs, the reference-book manager's settings naming the base, the
# base's type and profile (its data folder the demo's DBF folder, a work folder of its own for the index
# marks), and its document profile. The tags it describes
# are those the tables are made with below, so that a rebuild by the viewer keeps what talv_zrn seeks.
# qOrRun opens the base when its start file names none. Files already there are kept.
/usr/bin/python3 - "$(cd "$demo" && pwd)" <<'PY'
import os, sys
folder = sys.argv[1]
stored = folder.replace("/", "\\").rstrip("\\") + "\\"
base = "Справочники"
# The archive's customs value declarations, shown with the print program's form and document profile, so
# that the viewer prints a record into the same blank as qorprint does.
archive = "Архив ДТС1"
def write(path, text):
    if os.path.exists(path):
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w", encoding="cp1251", newline="") as f:
        f.write(text.strip("\n").replace("\n", "\r\n") + "\r\n")
    os.replace(path + ".tmp", path)
write(f"{folder}/dbcenter.ini", f"""
[Init]
ProfilDir=Profiles
ViewAliases=1
[Aliases]
{base}=
{archive}=
[DBPacks]
{stored}QorDBManApolloDirect.bpl=
""")
root = """
[Root]
DBManClass=TQorApolloDBManDirect
DocProfil=nsi
DBManPicIndex=1
"""
# The reference-book manager's settings: its tables are those of this base, its picker's views beside them.
write(f"{folder}/nsimanager.ini", f"""
[Base]
DBCenter=dbcenter.ini
DocBase={base}
[Visual]
VisualClass=TSTDVisualNSI
GridSetupDir={stored}ppdnsi
""")
write(f"{folder}/Profiles/{base}.eda", root)
write(f"{folder}/Profiles/{base}.edd", root + f"""DatabaseName={stored}DBF
DefWorkDir=0
WorkDirPath={stored}NSIWORK
""")
write(f"{folder}/Profiles/{archive}.edd", f"""
[Root]
DBManClass=TQorApolloDBManDirect
ProfilDir={stored}SAMPLES\\QORPRINT\\
DocProfil=001
DBManPicIndex=1
DatabaseName={stored}ARCHIV
ReadOnly=1
DefWorkDir=0
WorkDirPath={stored}ARCHWORK
""")
def query(name, caption, tags, captions):
    text = f"[{name}.queryes.root.]\ncaption={caption}\ndbtblname={name}.DBF\nindexes=..\n"
    text += f"[indexes.{name}.queryes.root.]\n" + "".join(f"{t}=..\n" for t, _, _ in tags)
    for tag, key, sort in tags:
        text += (f"[{tag}.indexes.{name}.queryes.root.]\nsTagName={tag}\nsExpr={key}\nUseInSort=1\n"
                 f"SortCaption={sort}\n")
    text += f"[fieldcaptions.{name}.queryes.root.]\n" + "".join(f"{f}={c}\n" for f, c in captions)
    return text
queries = [
    ("OKSMT", "Страны", [("KOD", "KOD", "По коду"), ("NAME", "UPPER(NAME)", "По наименованию")],
     [("KOD", "Код"), ("ALFA2", "Буквенный код"), ("NAME", "Наименование")]),
    ("ED_IZM2", "Единицы измерения", [("KOD", "KOD", "По коду")],
     [("KOD", "Код"), ("SOKR_NAME", "Обозначение"), ("NAME", "Наименование"), ("KOD_BAZ_ED", "Базовая единица"),
      ("KOLED", "Количество базовых")]),
    ("TRANSP", "Виды транспорта", [("KOD", "KOD", "По коду"), ("NAME", "NAME", "По наименованию")],
     [("KOD", "Код"), ("NAME", "Наименование")]),
]
write(f"{folder}/Profiles/nsi.edp", "[root.]\nqueryes=..\n[queryes.root.]\nTableType=2\nInterActive=1\n"
      "StartQuery=OKSMT\n" + "".join(f"{q[0]}=..\n" for q in queries) + "".join(query(*q) for q in queries))
# The launcher's start file, laid out beside qOrRun by the install rules, names the base when it names none.
res = f"{folder}/qOrRun.RES"
if os.path.exists(res):
    with open(res, encoding="cp1251", newline="") as f:
        lines = f.read().splitlines()
    section = None
    for i, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            section = stripped[1:-1].strip().lower()
        elif section == "loader" and line.split("=", 1)[0].strip().lower() == "docbase" and \
                not line.split("=", 1)[1].strip():
            lines[i] = f"DocBase={base}"
    with open(res + ".tmp", "w", encoding="cp1251", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    os.replace(res + ".tmp", res)
PY

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Country and currency rows. A name the DOS code page cannot hold keeps its English form, unaccented.
/usr/bin/python3 - "$iso" "$work" "$tables" <<'PY'
import csv, datetime, gettext, json, sys, unicodedata
iso, out, tables = sys.argv[1], sys.argv[2], sys.argv[3]
fixes = str.maketrans({"’": "'", "‘": "'", "“": '"', "”": '"', "–": "-", "—": "-", "\u00a0": " "})
def russian(domain, name):
    try:
        text = gettext.translation(domain, languages=["ru"]).gettext(name)
    except OSError:
        text = name
    text = text.translate(fixes)[:60]
    try:
        text.encode("cp866")
        return text
    except UnicodeEncodeError:
        return unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode()[:60]
def write(path, header, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)
countries = json.load(open(f"{iso}/iso_3166-1.json", encoding="utf-8"))["3166-1"]
# A country iso-codes has no Russian name for takes the demo's own (COUNTRY_RU.csv, by numeric code).
with open(f"{tables}/COUNTRY_RU.csv", encoding="utf-8") as f:
    own_names = {r["KOD"]: r["NAME"] for r in csv.DictReader(f)}
def country_name(c):
    return own_names.get(c["numeric"]) or russian("iso_3166-1", c["name"])
write(f"{out}/OKSMT.csv", ["KOD", "ALFA2", "NAME"],
      sorted((c["numeric"], c["alpha_2"], country_name(c)) for c in countries))
currencies = json.load(open(f"{iso}/iso_4217.json", encoding="utf-8"))["4217"]
# The currency book: the national currency first, the rates filled in by the book from the archive.
short_list = {"000", "156", "392", "398", "826", "840", "933", "978"}
rows = [("000", "RUB", "РУБЛЬ ЗРН")] + sorted(
    (c["numeric"], c["alpha_3"], russian("iso_4217", c["name"]).upper()) for c in currencies if "numeric" in c)
write(f"{out}/USERVAL.csv", ["KOD", "BUK", "KRNAIM", "KOM_RAT", "KURS_PREV", "KOEF", "PRINT", "IN_LIST"],
      [(k, b, n, "1", "1", "1", "Печатать", "T" if k in short_list else "F") for k, b, n in rows])
# The rate archive: each currency's figures of the latest day in the demo's table, dated today and the six
# days before, so that the start-up finds current rates.
latest = {}
with open(f"{tables}/VALUTA.csv", encoding="utf-8") as f:
    for r in csv.DictReader(f):
        if r["KOD"] not in latest or r["DATA"] > latest[r["KOD"]]["DATA"]:
            latest[r["KOD"]] = r
today = datetime.date.today()
write(f"{out}/VALUTA.csv", ["KOD", "KOL", "OKURS", "DATA"],
      [(r["KOD"], r["KOL"], r["OKURS"], (today - datetime.timedelta(days=d)).strftime("%Y%m%d"))
       for r in sorted(latest.values(), key=lambda r: r["KOD"]) for d in range(6, -1, -1)])
PY

# A table is made in the scratch folder and moved in only when complete. A table already in the folder
# is kept unless the list is the catalogue's ("replace"): those are the program's own, made anew.
make_tables() {
  local list=$1 rows_dir=$2 replace=$3
  while read -r file folder tag key fields; do
    case "$file" in ''|'#'*) continue ;; esac
    dest="$demo/$folder"
    [ -z "$replace" ] && [ -e "$dest/$file" ] && continue
    base=${file%.*}
    tr ',' '\n' <<<"$fields" | tr ':' ' ' >"$work/$base.txt"
    args=("$work/$file" "$work/$base.txt")
    for rows in "$work/$base.csv" "$rows_dir/$base.csv"; do
      if [ -f "$rows" ]; then
        args+=("$rows")
        break
      fi
    done
    index="$base.CDX"
    case "$tag" in
      *.NTX) args+=(--ntx); tag=${tag%.NTX}; index="$tag.NTX" ;;
    esac
    # Further tags of the same CDX: "TAG1|TAG2" with keys "KEY1|KEY2".
    IFS='|' read -r -a tags <<<"$tag"
    IFS='|' read -r -a keys <<<"$key"
    tag=${tags[0]}
    if [ "$tag" != "-" ]; then
      args+=(--key "$tag" "${keys[0]}")
    fi
    rm -f "$work/$file" "$work/$index" "$work/$base.FPT"
    "$dbftool" make "${args[@]}"
    for ((i = 1; i < ${#tags[@]}; i++)); do
      "$dbftool" index "$work/$file" "${tags[i]}" "${keys[i]}"
    done
    if [ "$tag" != "-" ]; then
      mv "$work/$index" "$dest/$index"
    fi
    # A table with memo fields brings its memo file.
    for memo in "$work/$base.FPT" "$work/$base.fpt"; do
      if [ -e "$memo" ]; then
        mv "$memo" "$dest/$(basename "$memo")"
      fi
    done
    mv "$work/$file" "$dest/$file"
  done <"$list"
}

# The converter's description tables are made anew when their rows changed.
for csv in "$tables"/CNV_*.csv; do
  dbf="$demo/APPS/$(basename "${csv%.csv}").DBF"
  if [ -e "$dbf" ] && [ "$csv" -nt "$dbf" ]; then
    rm -f "$dbf"
  fi
done
make_tables "$tables/TABLES.txt" "$tables" ""

# The message tables of the check errors come enciphered, under the program's default of the setting
# ErrTablePassword ([GtdAccess]); the password goes in on standard input, never on a command line.
for t in ERR_TXT ERR_MSG; do
  printf '%s\n' KEWITSO | "$dbftool" encrypt "$demo/DBF/$t.DBF"
done

# The field descriptions of the electronic copy's tables come enciphered with their name's password:
# the CRC-32 of the upper-cased file name from the program's default start value, without the final
# inversion, as eight hexadecimal digits (zlib's CRC-32 inverted back).
for t in DCLHEAD_V DCLTOV_V; do
  /usr/bin/python3 -c 'import sys, zlib; print("%08X" % (zlib.crc32(sys.argv[1].upper().encode()) ^ 0xFFFFFFFF))' \
    "$t.DBF" | "$dbftool" encrypt "$demo/APPS/$t.DBF"
done

# The field lists of the document kinds and the table and index catalogues, written from the program's
# document models. When they changed, the next start checks every structure against them, which makes
# the archive and work tables the catalogue lists and brings changed ones to their new structure.
mkdir -p "$work/catalogue"
"$catalogue" "$work/catalogue" "$tables/TABLES.txt" "$source_dir/data/demo/catalogue/FIELDS.txt"
digest=$(cat "$work/catalogue/CATALOG.TXT" "$work/catalogue/"*.csv | md5sum | cut -d' ' -f1)
if [ "$(cat "$demo/DBF/CATALOG.MD5" 2>/dev/null)" != "$digest" ]; then
  make_tables "$work/catalogue/CATALOG.TXT" "$work/catalogue" replace
  /usr/bin/python3 - "$demo/VERSION.INI" <<'PY'
import os, sys
ini = sys.argv[1]
with open(ini, encoding="cp1251", newline="") as f:
    lines = f.read().splitlines()
lines = [l for l in lines if l.split("=", 1)[0].strip().lower() != "versionnumber"]
with open(ini + ".tmp", "w", encoding="cp1251", newline="") as f:
    f.write("\r\n".join(lines) + "\r\n")
os.replace(ini + ".tmp", ini)
PY
  echo "$digest" >"$demo/DBF/CATALOG.MD5"
fi

# The update packet. Packwell.ini gets a fresh packet key when it has none of 240 characters, and the
# public key of the build's signing key pair, made once (whole, under a temporary name, so that runs at the
# same time agree on one pair) and kept in the build folder, never in the demo.
build_abs=$(cd "$build" && pwd)
packwell_pack="$build_abs/apps/packwell-pack/packwell-pack"
if [ -x "$packwell_pack" ]; then
  keys="$build_abs/packwell-demo-keys"
  if [ ! -f "$keys/DEMO.pub" ]; then
    made=$(mktemp -d "$build_abs/.packwell-demo-keys.XXXXXX")
    "$packwell_pack" keys "$made/DEMO.key" "$made/DEMO.pub"
    mv -T "$made" "$keys" 2>/dev/null || rm -rf "$made"
  fi
  /usr/bin/python3 - "$demo/Packwell.ini" "$(cat "$keys/DEMO.pub")" <<'PY'
import os, secrets, string, sys
ini, public = sys.argv[1], sys.argv[2]
lines = []
if os.path.exists(ini):
    with open(ini, encoding="cp1251", newline="") as f:
        lines = f.read().splitlines()
def section_of(i):
    for line in reversed(lines[:i]):
        s = line.strip()
        if s.startswith("[") and s.endswith("]"):
            return s[1:-1].strip().lower()
    return None
values = {}
for i, line in enumerate(lines):
    if "=" in line and section_of(i) == "packet":
        key, value = line.split("=", 1)
        values.setdefault(key.strip().lower(), value.strip())
wanted = {"Key": values.get("key", ""), "PublicKey": public}
if len(wanted["Key"]) != 240:
    alphabet = string.ascii_letters + string.digits
    wanted["Key"] = "".join(secrets.choice(alphabet) for _ in range(240))
out, seen, section = [], set(), None
for line in lines:
    s = line.strip()
    if s.startswith("[") and s.endswith("]"):
        if section == "packet":
            out += [f"{k}={v}" for k, v in wanted.items() if k.lower() not in seen]
            seen.update(k.lower() for k in wanted)
        section = s[1:-1].strip().lower()
    elif section == "packet" and "=" in line:
        key = line.split("=", 1)[0].strip()
        match = [k for k in wanted if k.lower() == key.lower()]
        if match:
            if key.lower() in seen:
                continue
            seen.add(key.lower())
            line = f"{match[0]}={wanted[match[0]]}"
    out.append(line)
if section == "packet":
    out += [f"{k}={v}" for k, v in wanted.items() if k.lower() not in seen]
    seen.update(k.lower() for k in wanted)
if len(seen) < len(wanted):
    out += ["[Packet]"] + [f"{k}={v}" for k, v in wanted.items()]
tmp = ini + ".tmp"
with open(tmp, "w", encoding="cp1251", newline="") as f:
    f.write("\r\n".join(out) + "\r\n")
os.replace(tmp, ini)
PY
  (cd "$demo" && "$packwell_pack" "$source_dir/data/demo/packet/DESCRIPTION.TXT" "$source_dir/data/demo/packet/files" \
    DEMO.pack "$keys/DEMO.key")
else
  echo "make-demo: $packwell_pack is not built: no DEMO.pack" >&2
fi

# The field modules' description files, where a designer started on the folder looks for its modules by
# default (the program folder); each names its package, which the resource folder 0 holds.
for ell in "$source_dir"/framework/modules/*.ell; do
  cp -n "$ell" "$demo/"
done

# The print program's forms with their document profiles, as the build wrote them (SAMPLES/QORPRINT);
# those already in the folder are kept.
qorprint_forms="$build/apps/qorprint/SAMPLES/QORPRINT"
if [ -d "$qorprint_forms" ]; then
  mkdir -p "$demo/SAMPLES/QORPRINT"
  cp -n "$qorprint_forms"/* "$demo/SAMPLES/QORPRINT/"
else
  echo "make-demo: $qorprint_forms is not built: the print program's forms are not copied" >&2
fi

# The printed forms (the country card COUNTRY.ppd over DBF/OKSMT.DBF's fields), written by the build's
# own document code from their descriptions; a form already in the folder is kept, as the designer may
# have changed it there. A build that has not made the form writer yet makes no forms.
if [ -x "$ppdform" ]; then
  for description in "$source_dir"/data/demo/forms/*.txt; do
    form="$demo/$(basename "${description%.txt}").ppd"
    [ -e "$form" ] && continue
    "$ppdform" "$work/form.ppd" "$description"
    mv "$work/form.ppd" "$form"
  done
else
  echo "make-demo: $ppdform is not built: the printed forms are not made" >&2
fi
