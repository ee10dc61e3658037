#!/usr/bin/python3
"""Writes the workbooks the import tests read, with Debian's python3-xlwt (a writer independent of ours).

usage: make_workbooks.py <folder>
  types.xls   "Лист1": texts, integers, fractions, a date, a date-time, a time; "Мой лист": a name with a
              blank; "Смещение": the first used cell is C3; "Пустой": no cells
  rows40.xls  "Лист1": a header row and column A numbered 1..39 below it, column B "a", "b", "c" cycling
  rows80.xls  the same with 80 rows
"""
import datetime
import os
import sys

import xlwt

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)

date_style = xlwt.easyxf(num_format_str='DD.MM.YYYY')
datetime_style = xlwt.easyxf(num_format_str='DD.MM.YYYY HH:MM:SS')
time_style = xlwt.easyxf(num_format_str='HH:MM:SS')

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Лист1')
sheet.write(0, 0, 'Товар')
sheet.write(0, 1, 'Количество')
sheet.write(0, 2, 'Цена')
sheet.write(0, 3, 'Дата')
sheet.write(1, 0, 'Ёлка новогодняя')
sheet.write(1, 1, 12)
sheet.write(1, 2, 1.5)
sheet.write(1, 3, datetime.date(2005, 12, 25), date_style)
sheet.write(2, 0, "O'Neil")
sheet.write(2, 1, -7)
sheet.write(2, 2, 0.1)
sheet.write(2, 3, datetime.datetime(2005, 12, 25, 13, 45, 30), datetime_style)
sheet.write(3, 1, 1234567)
sheet.write(3, 2, 2.675)
sheet.write(3, 3, datetime.time(8, 5, 0), time_style)
sheet.write(4, 0, 'последняя')
blank = book.add_sheet('Мой лист')
blank.write(0, 0, 'один')
blank.write(1, 1, 'два')
offset = book.add_sheet('Смещение')
offset.write(2, 2, 'C3')
offset.write(2, 3, 'D3')
offset.write(4, 2, 'C5')
book.add_sheet('Пустой')
book.save(os.path.join(folder, 'types.xls'))

for rows in (40, 80):
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Лист1')
    sheet.write(0, 0, 'Номер')
    sheet.write(0, 1, 'Буква')
    for r in range(1, rows):
        sheet.write(r, 0, r)
        sheet.write(r, 1, 'abc'[(r - 1) % 3])
    book.save(os.path.join(folder, 'rows%d.xls' % rows))
