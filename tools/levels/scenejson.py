"""Writes level scenes as JSON a designer can read and diff: one object, component or override per
line where it fits, and nothing wider than the project's 110 columns where it can be helped."""
import json

WIDTH = 110


def _compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dumps(value, indent=0):
    pad = " " * indent
    text = _compact(value)
    if len(pad) + len(text) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return text
    inner = " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k) + ": "
        line = inner + key + _compact(v)
        items.append(line if len(line) <= WIDTH else inner + key + dumps(v, indent + 2))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(path, scene):
    with open(path, "w", encoding="utf-8") as out:
        out.write(dumps(scene) + "\n")
