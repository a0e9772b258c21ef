#!/usr/bin/env python3
"""Writes a mushaf pack: write_pack.py OUT [--magic RIDUZODU1] [--manifest JSON] KEY=FILE ...

Each KEY=FILE stores FILE's bytes as they are under the asset key KEY; "manifest.json" comes
first, then the members in the order given, each at the next offset of the data region.
Example, a pack whose page 3 is page 50's art:
  write_pack.py /tmp/p.pack --manifest '{"oid":"sample-3"}' \\
      assets/images/mushaf_libya/pages_svgz/003.svgz=build/assets/assets/images/mushaf_libya/pages_svgz/050.svgz
"""
import argparse
import json
import pathlib
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--magic", default="RIDUZODU1", choices=["RIDUZODU1", "RIDUZODU2"])
    parser.add_argument("--manifest", default="{}")
    parser.add_argument("members", nargs="*")
    args = parser.parse_intermixed_args()
    manifest = json.loads(args.manifest)
    if not isinstance(manifest, dict):
        sys.exit("write_pack: the manifest must be a JSON object")
    members = [("manifest.json", json.dumps(manifest, separators=(",", ":"), ensure_ascii=False).encode())]
    for item in args.members:
        key, sep, path = item.partition("=")
        if not sep or not key.startswith("assets/"):
            sys.exit(f"write_pack: {item!r} is not KEY=FILE with an asset key")
        members.append((key, pathlib.Path(path).read_bytes()))
    index, data = {}, b""
    for key, payload in members:
        index[key] = [len(data), len(payload), ""]
        data += payload
    index_bytes = json.dumps(index, separators=(",", ":"), ensure_ascii=False).encode()
    pathlib.Path(args.out).write_bytes(args.magic.encode() + len(index_bytes).to_bytes(4, "little") + index_bytes + data)


if __name__ == "__main__":
    main()
