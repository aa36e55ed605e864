#!/usr/bin/env python3
"""Evaluates expression texts exactly, independently of the program's own arithmetic.

Reads lines "text<TAB>value" (UTF-8) from the file named as the only argument and prints one
line per text whose exact value differs from the value given, whose division is not exact at
some step, or that divides by zero. Exits 1 when it printed anything, 0 otherwise.
"""
import ast
import re
import sys
from fractions import Fraction


class Inexact(Exception):
    pass


def evaluate(node):
    if isinstance(node, ast.Expression):
        return evaluate(node.body)
    if isinstance(node, ast.Constant) and type(node.value) is int:
        return Fraction(node.value)
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
        return -evaluate(node.operand)
    if isinstance(node, ast.BinOp):
        a, b = evaluate(node.left), evaluate(node.right)
        if isinstance(node.op, ast.Add):
            return a + b
        if isinstance(node.op, ast.Sub):
            return a - b
        if isinstance(node.op, ast.Mult):
            return a * b
        if isinstance(node.op, ast.Div):
            if b == 0:
                raise Inexact("division by zero")
            q = a / b
            if q.denominator != 1:
                raise Inexact(f"{a} / {b} is not whole")
            return q
    raise Inexact(f"unexpected {ast.dump(node)}")


def to_python(text):
    # Digit groups are joined by one blank; operators stand between blanks.
    joined = re.sub(r"(?<=\d) (?=\d)", "", text)
    if not re.fullmatch(r"[0-9 ()+\-*\u00f7]+", joined):
        raise Inexact(f"unexpected characters in {text!r}")
    return joined.replace("\u00f7", "/")


def main():
    bad = 0
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            text, value = line.rstrip("\n").split("\t")
            try:
                got = evaluate(ast.parse(to_python(text), mode="eval"))
                if got != Fraction(int(value)):
                    raise Inexact(f"is {got}, the program says {value}")
            except (Inexact, SyntaxError, ValueError) as e:
                print(f"{text}: {e}")
                bad += 1
    sys.exit(1 if bad else 0)


main()
