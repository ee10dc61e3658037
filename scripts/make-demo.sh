#!/usr/bin/env bash
# Builds the demo work folder: the settings files of data/demo, an empty archive folder, the
# reference tables of data/demo/tables/TABLES.txt made into DBF files (CP866, structural CDX) by
# dbftool, and the catalogues and field lists the catalogue writer makes from the document models. Countries and currencies come from Debian's iso-codes data, with their Russian names.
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
iso=/usr/share/iso-codes/json

for tool in "$dbftool" "$catalogue"; do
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
# The print library's list of forms and the sheet options of the declaration's form TD2, which a
# declaration window's print writes before it prints.
for sub in SAMPLES SAMPLES/FORMS PRINTER/FORMS; do
  mkdir -p "$demo/$sub"
  find "$source_dir/data/demo/$sub" -maxdepth 1 -type f -exec cp -n {} "$demo/$sub/" \;
done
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
