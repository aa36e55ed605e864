# Reads a CSV file with Python's own csv module and prints its rows as JSON, so that a test can
# check that what the program writes is what an independent reader understands.
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
