#!/usr/bin/env python3
"""Writes small seed inputs for every fuzz target from the sample assets.

    make_seeds.py <asset folder> <seed folder>

The sample assets (scripts/build-assets) are whole editions; a fuzzer mutates small inputs
many times faster, so each seed is a small piece of a real file in the same shape: a few
entries of each table, one page, a few paths. Writes <seed folder>/<target>/<name>.
"""
import base64
import gzip
import json
import pathlib
import re
import shutil
import sqlite3
import struct
import subprocess
import sys
import zlib


def main():
    assets, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    data = assets / "assets" / "data"
    pages = assets / "assets" / "images" / "mushaf_libya"
    audio = assets / "sample_server"
    if not data.is_dir():
        sys.exit(f"make_seeds: no sample assets in {assets}")
    if out.exists():
        shutil.rmtree(out)

    def put(target, name, payload):
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(payload if isinstance(payload, bytes) else payload.encode())

    def compact(value):
        return json.dumps(value, separators=(",", ":"), ensure_ascii=False)

    def first(mapping, count):
        return dict(list(mapping.items())[:count])

    # Page art: the smallest pages whole, and a few paths of each.
    svgs = sorted((pages / "pages_svgz").glob("*.svgz"), key=lambda p: p.stat().st_size)[:2]
    for path in svgs:
        svg = gzip.decompress(path.read_bytes())
        put("fuzz_page_svg", path.stem + ".svg", svg)
        put("fuzz_ink_map", path.stem + ".svg", svg)
        for index, d in enumerate(re.findall(rb' d="([^"]*)"', svg)[:3]):
            put("fuzz_path_data", f"{path.stem}-{index}.txt", d[:4000])
    for path in sorted((pages / "pages_vec").glob("*.vec.gz"), key=lambda p: p.stat().st_size)[:2]:
        put("fuzz_vector_stream", path.stem, gzip.decompress(path.read_bytes()))

    # The reflow page build: the smallest page's art alone (mode byte 0), and the same art
    # followed by word data as binary lists (mode byte 1): an owner entry per text contour
    # cycling over 30 words, the words, no cut and two markers.
    svg = gzip.decompress(svgs[0].read_bytes())
    put("fuzz_reflow_page", "art-" + svgs[0].stem + ".svg", b"\x00" + svg)
    text_layers = ("mushaf-text", "mushaf-mark", "mushaf-sajda")
    fills, contours = [], 0
    for tag in re.findall(rb"<(/?g|path)\b([^>]*)>", svg):
        name, attributes = tag
        fill = re.search(rb'fill="var\(--([a-z-]+)', attributes)
        fill = fill.group(1).decode() if fill else None
        if name == b"g":
            fills.append(fill or (fills[-1] if fills else None))
        elif name == b"/g":
            fills.pop()
        else:
            role = fill or (fills[-1] if fills else None)
            d = re.search(rb' d="([^"]*)"', attributes)
            if d and (role is None or role in text_layers):
                contours += len(re.findall(rb"[Mm]", d.group(1)))
    lists = b"".join(((i % 30) + 1).to_bytes(2, "big") for i in range(contours))
    lists += (30).to_bytes(4, "big")
    for i in range(30):
        lists += b"".join((v + 100).to_bytes(2, "big") for v in (2, i // 10 + 1, i % 10 + 1))
    lists += (0).to_bytes(4, "big") + (12).to_bytes(4, "big")
    lists += b"".join(struct.pack(">d", v) for v in (2, 1, 0.4, 0.2, 0.45, 0.23, 2, 3, 0.1, 0.5, 0.15, 0.53))
    put("fuzz_reflow_page", "lists-" + svgs[0].stem + ".bin", b"\x01" + len(svg).to_bytes(4, "big") + svg + lists)

    # Tables: a few entries in their own shape.
    regions = json.loads(gzip.decompress((data / "mushaf_libya_ayah_regions.json.gz").read_bytes()))
    small = dict(regions)
    small["ayahs"] = regions["ayahs"][:4]
    for key in ("page_metrics", "pages"):
        if isinstance(regions.get(key), list):
            small[key] = regions[key][:2]
        elif isinstance(regions.get(key), dict):
            small[key] = first(regions[key], 2)
    put("fuzz_ayah_regions", "regions.json", compact(small))

    print_dir = assets / "assets" / "mushaf_print"
    labels = json.loads(gzip.decompress((print_dir / "sdq_print_labels.json.gz").read_bytes()))
    put("fuzz_print_labels", "labels.json",
        compact({key: first(value, 2) if isinstance(value, dict) else value[:4] for key, value in labels.items()}))
    catchwords = json.loads(gzip.decompress((print_dir / "sdq_catchwords.json.gz").read_bytes()))
    put("fuzz_print_labels", "catchwords.json",
        compact({key: first(value, 2) if isinstance(value, dict) else value for key, value in catchwords.items()}))
    put("fuzz_print_labels", "path.txt", next(iter(labels["digits"].values()))["d"])

    # Timings: one of each document the readers take.
    timing_files = [audio / "audio" / "timings" / "rabwa_murattal" / "001.json",
                    audio / "audio" / "timings" / "index.json",
                    next((audio / "word_timing").rglob("112.json")),
                    min((audio / "public").rglob("*.json"), key=lambda p: p.stat().st_size)]
    for path in timing_files:
        put("fuzz_timings", path.parent.name + "-" + path.name, path.read_bytes())
    compact_doc = json.loads((data / "quran_audio" / "khalij_qaloon" / "ayahs.json").read_bytes())
    if isinstance(compact_doc, dict):
        compact_doc = first(compact_doc, 2)
    put("fuzz_timings", "ayahs.json", compact(compact_doc))
    for path in timing_files[:2]:
        put("fuzz_json", path.name, path.read_bytes())
    put("fuzz_json", "regions.json", compact(small))

    # Tafsir audio: the served catalogue, and a timing file of each kind (ayah starts; spans
    # with parts and a hosted passage).
    tafsir = audio / "audio"
    put("fuzz_tafsir_catalog", "index.json", (tafsir / "api" / "v3" / "tafsir" / "index.json").read_bytes())
    for slug in ("madarasa", "majlis"):
        path = tafsir / "tafsir" / "timings" / "mukhtasar" / slug / "112.json"
        put("fuzz_tafsir_timings", slug + "-112.json", path.read_bytes())

    put("fuzz_preferences", "preferences.json", compact({"format": 1, "values": {
        "quran_last_page": {"int": 12}, "reader_zoom": {"double": 1.5}, "use_eastern_numerals": {"bool": True},
        "prayer_city_name": {"string": "طرابلس"}, "recent": {"stringList": ["2:255", "18:10"]}}}))

    # Compressed streams: the same small text both ways.
    text = compact(small).encode()[:6000]
    put("fuzz_inflate", "small.gz", gzip.compress(text, mtime=0))
    put("fuzz_inflate", "small.br", subprocess.run(["brotli", "-c", "-q", "5"], input=text,
                                                     capture_output=True, check=True).stdout)

    # The word asset has no smaller form than its edition: the decoded file whole.
    words = subprocess.run(["brotli", "-dc", str(data / "mushaf_libya_words.bin.br")],
                           capture_output=True, check=True).stdout
    put("fuzz_word_asset", "words.bin", words)
    put("fuzz_ink_payload", "empty", b"")
    # Card ink: a few contours over a path text of squares (the structured head is read whole).
    squares = b"".join(b"M%d 300h60v40h-60z" % (100 * i) for i in range(8))
    put("fuzz_card_ink", "lines", bytes([0, 0, 0, 2, 1, 1, 0, 0, 0, 1, 1]) + bytes(40) + squares)
    put("fuzz_card_ink", "empty", b"")
    # A small mushaf pack (a manifest and one page's art) and a pack catalogue.
    page = (pages / "pages_svgz" / "001.svgz").read_bytes()[:2000]
    manifest = compact({"oid": "patch-1", "seq": 1}).encode()
    index = compact({"manifest.json": [0, len(manifest), ""],
                     "assets/images/mushaf_libya/pages_svgz/001.svgz": [len(manifest), len(page), ""]}).encode()
    put("fuzz_mushaf_pack", "pack.bin", b"RIDUZODU1" + len(index).to_bytes(4, "little") + index + manifest + page)
    put("fuzz_mushaf_pack", "catalogue.json", compact({"seq": 3, "packs": [
        {"kind": "patch", "oid": "patch-1", "app": "2.0", "seq": 1, "bytes": 10, "sha256": "ab", "base": "a1", "artwork": "a2"},
        {"id": "warsh", "oid": "warsh-1", "status": "soon", "name_ar": "ورش", "pages": 604}]}))
    # The full-page placement table: a few pages of the stored table (brotli, read by the
    # brotli program the build installs), with and without medallions.
    stored = pages / "full_page" / "placement.json.br"
    if stored.is_file():
        placement = json.loads(subprocess.run(["brotli", "-dc", str(stored)], check=True,
                                              capture_output=True).stdout)
        small = dict(placement)
        small["pages"] = first(placement.get("pages", {}), 4)
        put("fuzz_full_page_placement", "placement.json", compact(small))
    put("fuzz_full_page_placement", "empty.json", "{}")
    # Tafsir book documents, both forms, with a passage shared by three ayahs marked both ways.
    shared = "{٥} عيّنة: نص {٦-٧} عيّنة: نص ﴿كتبنا الدرس﴾ قوله: ﴿ذهب الولد﴾ نص"
    put("fuzz_tafsir_document", "surahs.json", compact({"surahs": [
        {"number": 2, "title_ar": "سورة 2", "ayahs": [
            {"id": "a5", "surah_num": 2, "ayah_num": a, "text_ar": shared} for a in (5, 6, 7)] + [
            {"surah": 2, "ayah": 8, "tafsir_ar": " عيّنة "}]}]}))
    put("fuzz_tafsir_document", "chapters.json", compact({"chapters": [{"sections": [
        {"number": 1, "title_ar": "سورة 1", "blocks": [
            {"id": "b1", "text_ar": "الآية 1: عيّنة: نص"}, {"order": 2, "text_ar": "عيّنة"}, {"text_ar": ""}]}]}]}))
    put("fuzz_tafsir_document", "passage.txt", shared + "\nكتبنا الدرس في الصباح\nذهب الولد إلى السوق")
    # A translation pack's surah file (Brotli JSON pairs): surah 1 of the built-in translation
    # in the pack form, a bad pair, and a list that is not of pairs.
    def brotli(text):
        return subprocess.run(["brotli", "-c", "-q", "5"], input=text.encode(), check=True,
                              capture_output=True).stdout
    translation = data / "quran_translation_en.json"
    if translation.is_file():
        texts = json.loads(translation.read_text(encoding="utf-8")).get("ayahs", [])
        pairs = [[ayah["a"], ayah["t"]] for ayah in texts if ayah.get("s") == 1]
        put("fuzz_translation_pack_surah", "surah1.json.br", brotli(compact(pairs)))
    put("fuzz_translation_pack_surah", "bad_pair.json.br", brotli('[[1,"a"],[0,"b"],[2.5,"c"]]'))
    put("fuzz_translation_pack_surah", "not_pairs.json.br", brotli('{"1":"a"}'))
    # The library: the index as shipped, the content service's catalogues, a short surah file
    # of a per-surah book as shipped (Brotli) and of a downloaded pack.
    library = data / "library"
    put("fuzz_library_index", "index.json", (library / "index.json").read_bytes())
    served = audio / "content" / "vererivoru"
    put("fuzz_library_pack_entry", "tafsir_catalog.json", (served / "tafsir" / "catalog.json").read_bytes())
    put("fuzz_library_pack_entry", "translations_catalog.json", (served / "translations" / "catalog.json").read_bytes())
    # A study pack's catalogue as served, and a few that break its rules.
    put("fuzz_study_pack_catalogue", "word_info_catalog.json", (served / "word_info" / "catalog.json").read_bytes())
    put("fuzz_study_pack_catalogue", "odd_members.json", b'{"version":1.5,"file":"a/b.br","bytes":"12","sha256":7}')
    put("fuzz_study_pack_catalogue", "null_file.json", b'{"file":null,"bytes":null,"sample":true}')
    # The rasm book's cut table: three entries as shipped, and entries that break its rules.
    ink = json.loads((data / "rasm" / "reviv_rasm_ink.json").read_text(encoding="utf-8"))["words"]
    put("fuzz_rasm_ink", "three_cuts.json", compact({"words": dict(list(ink.items())[:3])}))
    put("fuzz_rasm_ink", "bad_entries.json", compact({"words": {"a|x": {"d": "M0 0K1 2", "w": 1, "top": 0, "bottom": 0, "size": 1},
                                                                "b|y": {"d": 3, "w": "1"}, "c|z": {"d": "M0 0L1 1Z", "w": 1, "top": 0, "bottom": 1, "size": 0}}}))
    put("fuzz_rasm_ink", "entry_not_object.json", b'{"words":{"a|x":[1,2]}}')
    # Section titles as the pack holds them, and the marks the cleaning handles.
    put("fuzz_sayings_section_words", "title.txt", "قوله: ﴿ٱلۡحَمۡدُ لِلَّهِ ۝٢﴾ (عيّنة)".encode())
    put("fuzz_sayings_section_words", "marks.txt", "﴿شَاطِـَٔهُ ٰ\u2060ذَا ی ࣰ ۝١٢ (3)﴾\u200f".encode())
    put("fuzz_saying_runs", "saying.txt", "[^2]عيّنة: ليست رواية، {ٱلۡحَمۡدُ لِلَّهِ} ثم ﴿سطر\nسطر﴾[^13]".encode())
    put("fuzz_saying_runs", "open.txt", "﴿أ [^] [^٢] {ب﴾ <b>&amp;".encode())
    put("fuzz_tafsir_surah_file", "muyassar-112.json.br", (library / "tafsir" / "tafsir_muyassar" / "112.json.br").read_bytes())
    put("fuzz_tafsir_surah_file", "pack-108.json.br", (served / "tafsir" / "sample_pack_1" / "108.json.br").read_bytes())
    put("fuzz_tafsir_surah_file", "plain.json", compact([[1, "عيّنة: نص"], [2.5, " "], [3, "عيّنة"]]))
    # The encyclopedia's collection: a selector byte, a key for one more lookup, then the JSON:
    # the index cut to two sections, the article of a short surah, the ayah index's first keys,
    # and an ayah index whose offsets run past its pairs.
    mawsuah = library / "mawsuah"
    if (mawsuah / "_index.json").is_file():
        def unbrotli(path):
            return subprocess.run(["brotli", "-d", "-c"], input=path.read_bytes(), check=True,
                                  capture_output=True).stdout.decode()
        key = struct.pack(">I", 2255)
        index = json.loads((mawsuah / "_index.json").read_text(encoding="utf-8"))
        index["sections"] = index["sections"][:2]
        put("fuzz_mawsuah_collection", "index.json", b"\x00" + key + compact(index).encode())
        put("fuzz_mawsuah_collection", "article-112.json", b"\x01" + key + unbrotli(mawsuah / "112.json.br").encode())
        ayahs = json.loads(unbrotli(mawsuah / "_ayah_topics.json.br"))
        keys = ayahs["k"][:20]
        cut = {"k": keys, "o": ayahs["o"][:21], "p": ayahs["p"][:2 * ayahs["o"][20]]}
        put("fuzz_mawsuah_collection", "ayah-topics.json", b"\x02" + key + compact(cut).encode())
        put("fuzz_mawsuah_collection", "ayah-topics-past.json", b"\x02" + key + compact({"k": [1001, 2255], "o": [0, 1, 9], "p": [1, 0]}).encode())
    # The printed baselines table: the edition's table as shipped (gzip).
    put("fuzz_printed_baselines", "baselines.bin.gz", (data / "mushaf_libya_baselines.bin.gz").read_bytes())
    # A page whose 65535 runs claim 65535 words each over three bytes of records (inflated and
    # gzip): the claim must not be what the reader reserves.
    claim = (b"PBL2" + struct.pack("<HHIIffI", 1, 7, 1, 2, 100.0, 200.0, 3) + struct.pack("<H", 65535)
             + struct.pack("<BHHH", 1, 1, 1, 65535) * 65535 + b"\x02\x00\x00")
    put("fuzz_printed_baselines", "run-claim.bin", claim)
    put("fuzz_printed_baselines", "run-claim.bin.gz", gzip.compress(claim, mtime=0))
    # The search text reads UTF-16: a few verses as the database prints them (with their ayah
    # numbers, a thumun opening and a sajdah sign), and two typed queries.
    db = sqlite3.connect(f"file:{data / 'quran.db'}?mode=ro", uri=True)
    try:
        rows = db.execute("SELECT surah_num, ayah_num, text_ar FROM verses WHERE (surah_num = 1 AND ayah_num <= 2) "
                          "OR (surah_num = 2 AND ayah_num IN (1, 2, 60, 123)) OR text_ar LIKE '%\u06e9%' "
                          "OR text_ar LIKE '\u06de %' ORDER BY surah_num, ayah_num").fetchall()
    finally:
        db.close()
    picked = rows[:6] + [row for row in rows if "\u06e9" in row[2]][:1] + [row for row in rows if row[2].startswith("\u06de")][:1]
    for surah, ayah, text in picked:
        put("fuzz_quran_search_text", f"{surah:03}-{ayah:03}.txt", text.encode("utf-16-le"))
    for name, query in (("query-salah", "الصلوة"), ("query-phrase", "ٱلْحَمْدُ  لِلَّهِ ١٢")):
        put("fuzz_quran_search_text", name, query.encode("utf-16-le"))

    # A plan's stored texts (fuzz_khatma_texts): the ward count, the starts and the end each
    # after its length, then the done set; the starts are the sample's hizb openings.
    thumuns = json.loads((data / "quran_thumun.json").read_text(encoding="utf-8"))["thumuns"]
    openings = [f"{t['openingAyah']['surah']}:{t['openingAyah']['ayah']}" for t in thumuns]

    def plan_texts(count, starts, end, done):
        starts, end = starts.encode(), end.encode()
        return (struct.pack(">I", count) + struct.pack(">I", len(starts)) + starts
                + struct.pack(">I", len(end)) + end + done.encode())

    all_sixty = base64.urlsafe_b64encode(bytes([255] * 7 + [15])).decode()
    put("fuzz_khatma_texts", "hizbs", plan_texts(60, ",".join(openings[::8]), "114:6", all_sixty))
    first_two = base64.urlsafe_b64encode(bytes([3])).decode()
    put("fuzz_khatma_texts", "juz-amma", plan_texts(3, "78:1,80:1,83:1", "86:17", first_two))
    put("fuzz_khatma_texts", "one-ward", plan_texts(1, "1:1", "1:7", ""))

    # The support state file and the sync service's support replies, as the program writes and
    # the service sends them (no sample asset holds them). A reply seed starts with the four
    # bytes of its status and the four of its piece's end.
    message = {"seq": 2, "id": "m2", "clientId": None, "from": "staff", "via": "sample", "text": "عيّنة: ردّ",
               "at": 1700000000000, "attachments": [{"id": "u1", "name": "p.png", "type": "image/png", "size": 10,
                                                    "kind": "image", "width": 64, "height": 48}]}
    pending = {"clientId": "abcdefghij0123456789", "text": "hello", "createdAt": 1, "attempts": 1, "state": "waiting",
               "error": None, "files": [{"path": "/s/outbox/abcdefghij0123456789/a.png", "name": "a.png",
                                         "type": "image/png", "size": 10, "kind": "image", "uploadedId": None, "slotId": "u2"}]}
    state = {"token": "tok", "threadId": "t1", "seq": 2, "readSeq": 1, "status": "open", "blocked": False,
             "pushed": None, "messages": [message], "pending": [pending]}
    put("fuzz_support_state", "state.json", compact(state))
    put("fuzz_support_state", "thread-only.json", compact({"token": "tok", "threadId": "t1"}))
    replies = {
        "opened": (201, {"token": "tok", "thread": {"id": "t1"}}),
        "fetched": (200, {"thread": {"messages": [message], "seq": 2, "status": "open", "blocked": False}}),
        "posted": (201, {"message": message}),
        "reserved": (201, {"attachment": {"id": "u1"}, "url": "http://127.0.0.1:1/sync/upload/u1/k", "chunk": 262144,
                           "received": 0}),
        "status": (200, {"url": "http://127.0.0.1:1/sync/upload/u1/k2", "uploaded": False, "received": 5, "chunk": 262144}),
        "piece": (200, {"received": 262144, "complete": False}),
        "conflict": (409, {"error": "already uploaded", "received": 10}),
    }
    for name, (status, body) in replies.items():
        put("fuzz_support_replies", name, struct.pack(">I", status - 100) + struct.pack(">I", 262144) + compact(body).encode())

    # The printed book pack of the content service: its catalogue and manifest, a few pages of
    # its text, and small packs made from its own entries (the whole pack is too large to seed).
    book = audio / "content" / "books"
    if (book / "reviv_alghamr.zip").is_file():
        import io
        import zipfile
        put("fuzz_book_manifest", "catalogue.json", (book / "reviv_alghamr.catalogue.json").read_bytes())
        pack = zipfile.ZipFile(book / "reviv_alghamr.zip")
        manifest = json.loads(pack.read("manifest.json"))
        put("fuzz_book_manifest", "manifest.json", pack.read("manifest.json"))
        text = json.loads(pack.read("text.json"))
        put("fuzz_book_text", "contents.json", compact({k: text[k] for k in ("89", "90", "91", "92") if k in text}))
        put("fuzz_book_text", "first.json", compact(first(text, 3)))
        small = dict(manifest, pages=manifest["pages"][:2])
        small["text"] = {"file": "text.json"}
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("manifest.json", json.dumps(small))
            for p in small["pages"]:
                z.writestr(p["file"], pack.read(p["file"]))
        put("fuzz_book_zip", "two_pages.zip", buffer.getvalue())
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w") as z:
            z.writestr("manifest.json", json.dumps(small))
            z.writestr("../outside", "x")
        put("fuzz_book_zip", "climbing.zip", buffer.getvalue())
        put("fuzz_book_page", "cover.svg.br", pack.read("pages/001.svg.br"))
        put("fuzz_book_page", "contents.svg.br", pack.read("pages/092.svg.br"))
    # The word reports' queue file as the program writes it.
    report = {"page": 42, "surah": 2, "ayah": 255, "word": 3, "choice": "wrong_word", "contour": None,
              "data_version": 7, "app_version": "0.1.0+1", "platform": "windows", "id": "abcdefghijklmnopqrstuvwx",
              "at": "2026-03-01T09:30:00.000Z"}
    put("fuzz_word_report_queue", "queue.json", compact({"items": [report, dict(report, id="b2", contour=17, choice="extra")]}))

    # The crash queue file as the reporter writes it.
    crash = {"fingerprint": "0123456789abcdef", "type": "TypeError", "message": "Cannot read property 'x' of null",
             "stack": "#0      onClicked (package:features/support/qml/AppSupportChrome.qml:12:5)", "fatal": False,
             "at": 1767225600000, "count": 3, "installed": "0.1.0+1"}
    put("fuzz_crash_queue", "queue.json", compact({"items": [crash, dict(crash, fingerprint="fedcba9876543210", count=1)],
                                                   "day": "2026-01-01", "sent": 4}))

    # The release notes in the asset's shape: releases out of order, one with a label, one
    # dropped for want of items.
    item = {"icon": "book-open", "title": "عيّنة: القارئ", "subtitle": None, "body": "عيّنة: نص"}
    put("fuzz_whats_new", "whats_new.json", compact({"releases": [
        {"version": "0.1.0+1", "date": "2026-01-01", "items": [item]},
        {"version": "0.2.0+2", "label": "0.2", "items": [item, dict(item, icon="headphones")]},
        {"version": "0.0.9", "items": []}]}))

    # The sync service's replies to the home notices: an announcement with an item, and
    # broadcasts with a route button, an https one, a plain http one (dropped) and an expiry.
    put("fuzz_notice_replies", "update.json", compact({
        "id": "u1", "latest": {"version": "0.2.0", "build": 2}, "required": False,
        "store_url": "https://example.org/get/quran", "title": "عيّنة: تحديث", "body": "عيّنة: نص",
        "items": [item]}))
    put("fuzz_notice_replies", "broadcasts.json", compact({"broadcasts": [
        {"id": "b1", "title": "عيّنة: رسالة", "body": "عيّنة: نص\nسطر", "icon": "announce",
         "button": {"label": "راسلنا", "kind": "route", "route": "support"}},
        {"id": "b2", "title": "عيّنة", "button": {"label": "افتح", "kind": "url", "url": "https://example.org/a"}},
        {"id": "b3", "title": "عيّنة", "button": {"label": "افتح", "kind": "url", "url": "http://example.org/a"}},
        {"id": "b4", "title": "عيّنة", "expires_at": 1700000000000}, 7]}))

    # A crash's error text (the first line) and its stack, as the hooks see them.
    put("fuzz_crash_texts", "qml-error.txt", "TypeError: Cannot read property 'x' of null (someone@example.org)\n"
        "#0      onClicked (package:features/support/qml/AppSupportChrome.qml:12:5)\n"
        "#1 abs 000000000009e1f4 0123456789abcdef01234567\npid: 1, tid: 2\n")

    # A picture a message carries: small PNG and BMP files, after the four bytes that pick the
    # height to decode for.
    def png(width, height, rgb):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    def bmp(width, height):
        row = (b"\x40\x80\xc0" * width).ljust((width * 3 + 3) // 4 * 4, b"\x00")
        pixels = row * height
        header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        return header + info + pixels
    put("fuzz_support_picture", "tall.png", struct.pack(">I", 40) + png(12, 60, (46, 107, 90)))
    put("fuzz_support_picture", "wide.png", struct.pack(">I", 300) + png(64, 8, (200, 210, 205)))
    put("fuzz_support_picture", "small.bmp", struct.pack(">I", 7) + bmp(9, 5))

    # The recitation history's outside inputs (fuzz_tasmee_inputs): four bytes of mode, then a
    # WAV file offered as a voice (0: the sample voice cut short, whole), a stored flag text
    # (1) or a word-mark text (2).
    voice = assets / "tasmee" / "sample_voice.wav"
    if voice.is_file():
        import io
        import wave
        with wave.open(str(voice)) as source:
            frames = source.readframes(4000)
        buffer = io.BytesIO()
        with wave.open(buffer, "wb") as short:
            short.setnchannels(1)
            short.setsampwidth(2)
            short.setframerate(16000)
            short.writeframes(frames)
        put("fuzz_tasmee_inputs", "voice.wav", struct.pack(">I", 0) + buffer.getvalue())
    for name, mode, text in (("flags", 1, "3,5*,7"), ("flags-junk", 1, "x,3,,7*,4,4*"),
                             ("marks", 2, "1.2m,3.4q,5.6.7d,12d,1.2u")):
        put("fuzz_tasmee_inputs", name, struct.pack(">I", mode) + text.encode())


if __name__ == "__main__":
    main()
