#!/usr/bin/python3
"""The page's help: the template with @KEYS@ replaced by the README's table of keys, as HTML.
Usage: make_help.py TEMPLATE README OUTPUT"""
import html
import re
import sys


def section_table(markdown, heading):
    """The rows of the first table under the heading, each a list of cells."""
    lines = markdown.split("\n")
    start = lines.index(heading) + 1
    rows = []
    for line in lines[start:]:
        if line.startswith("#"):
            break
        if line.startswith("|"):
            rows.append([cell.strip().replace("\\|", "|") for cell in re.split(r"(?<!\\)\|", line)[1:-1]])
        elif rows:
            break
    return rows[0], rows[2:]  # the header, then the rows after the line of dashes


def inline(text):
    """A cell's Markdown as HTML: code spans, the rest escaped."""
    parts = text.split("`")
    return "".join("<code>%s</code>" % html.escape(p, quote=False) if i % 2 else html.escape(p) for i, p in enumerate(parts))


def table(header, rows):
    out = ["<table>", "<tr>%s</tr>" % "".join("<th>%s</th>" % inline(c) for c in header)]
    for row in rows:
        if row[0] == "window":
            row = ["page"] + row[1:]  # the window's keys work on the page
        out.append("<tr>%s</tr>" % "".join("<td>%s</td>" % inline(c) for c in row))
    out.append("</table>")
    return "\n".join(out)


def main():
    template_path, readme_path, output_path = sys.argv[1:4]
    template = open(template_path, encoding="utf-8").read()
    readme = open(readme_path, encoding="utf-8").read()
    page = template.replace("@KEYS@", table(*section_table(readme, "## Keys")))
    with open(output_path, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    main()
