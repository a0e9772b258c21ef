-- A small corpus database for the corpus repository's tests, in Hafs numbering.
CREATE TABLE roots (root TEXT, letter TEXT, occurrences INTEGER, ayahs INTEGER, surahs INTEGER);
INSERT INTO roots VALUES
    ('بسم', 'ب', 3, 3, 2),
    ('أمن', 'أ', 2, 2, 1),
    ('ٱسم', 'ٱ', 1, 1, 1),
    ('الهـ', 'ا', 4, 4, 2),
    ('بيت', 'ب', 1, 1, 1),
    ('ءدم', 'ء', 1, 1, 1),
    ('حمد', 'ح', 2, 2, 2);
CREATE TABLE root_forms (root TEXT, form TEXT, occurrences INTEGER);
INSERT INTO root_forms VALUES ('بسم', 'بِسْمِ', 1), ('بسم', 'ٱسْم', 2), ('حمد', 'حَمْد', 2);
CREATE TABLE root_places (surah INTEGER, ayah INTEGER, word INTEGER, root TEXT);
INSERT INTO root_places VALUES (1, 1, 1, 'بسم'), (2, 3, 2, 'بسم'), (1, 2, 2, 'بسم'), (2, 2, 1, 'حمد');
CREATE TABLE name_places (surah INTEGER, ayah INTEGER, word INTEGER, name_id INTEGER);
INSERT INTO name_places VALUES (1, 2, 2, 5), (1, 1, 3, 5), (2, 2, 1, 6);
CREATE TABLE names (id INTEGER, name TEXT, description TEXT, occurrences INTEGER, ayahs INTEGER, sort INTEGER);
INSERT INTO names VALUES (6, 'ءادم', NULL, 1, 1, 2), (5, 'ٱللَّه', 'اسم الجلالة', 2, 2, 1), (7, 'نوح', NULL, 9, 9, 2);
CREATE TABLE nahw_chapters (id INTEGER, title TEXT, definition TEXT, explanation TEXT, occurrences INTEGER, sort INTEGER);
INSERT INTO nahw_chapters VALUES
    (9, 'الفاعل', 'تعريف', NULL, 131, 2),
    (3, 'المبتدأ', NULL, 'شرح', 4, 1),
    (4, 'الخبر', NULL, NULL, 8, 2);
CREATE TABLE nahw_places (surah INTEGER, ayah INTEGER, word INTEGER, chapter_id INTEGER);
CREATE TABLE words (surah INTEGER, ayah INTEGER, word INTEGER, text TEXT, pos_ar TEXT, root TEXT, lemma TEXT,
                    features_ar TEXT, segments TEXT, gloss_en TEXT);
INSERT INTO words VALUES
    (1, 1, 1, 'بِسْمِ', 'اسم', 'بسم', 'ٱسْم', 'مجرور', '[{"text":"بِ","pos_ar":"حرف جر","features_ar":null},{"text":"سْمِ","pos_ar":"اسم"}]', 'in (the) name'),
    (1, 1, 3, 'ٱللَّهِ', 'علم', NULL, NULL, NULL, NULL, NULL),
    (1, 2, 1, 'ٱلْحَمْدُ', 'اسم', 'حمد', 'حَمْد', 'مرفوع', '[{"text":"ٱلْ"},{"text":"حَمْدُ","features_ar":"مرفوع"}]', 'all praise'),
    (1, 2, 2, 'لِلَّهِ', 'علم', NULL, NULL, NULL, 'not json', NULL),
    (1, 2, 3, 'رَبِّ', 'اسم', NULL, 'رَبّ', NULL, '[{"text":3}]', NULL),
    (1, 2, 4, 'ٱلْعَٰلَمِينَ', 'اسم', NULL, NULL, NULL, '[1, 2]', NULL),
    (1, 3, 1, 'ٱلرَّحْمَٰنِ', 'اسم', NULL, NULL, NULL, 7, NULL),
    (2, 2, 1, 'ذَٰلِكَ', 'اسم إشارة', NULL, NULL, NULL, '', NULL),
    (2, 3, 2, 'يُؤْمِنُونَ۝', 'فعل', 'أمن', 'ءَامَنَ', NULL, NULL, NULL);
CREATE TABLE word_relations (surah INTEGER, ayah INTEGER, word INTEGER, relation_ar TEXT, chapter_id INTEGER, part TEXT);
INSERT INTO word_relations VALUES
    (1, 2, 1, 'مبتدأ', 3, NULL),
    (1, 2, 1, 'مبتدأ', 3, NULL),
    (1, 2, 1, 'مبتدأ', 3, 'الحمد'),
    (1, 2, 2, 'خبر', NULL, NULL),
    (1, 1, 1, 'جار ومجرور', 4, NULL),
    (2, 2, 1, 'مبتدأ', 3, NULL);
-- The chapter of 131 rows: the basmala's first word, then the first word of 2:1 to 2:130.
WITH RECURSIVE n(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM n WHERE a < 130)
INSERT INTO nahw_places SELECT 2, a, 1, 9 FROM n;
INSERT INTO nahw_places VALUES (1, 1, 1, 9), (1, 2, 1, 3), (2, 2, 1, 3);
WITH RECURSIVE n(a) AS (SELECT 4 UNION ALL SELECT a + 1 FROM n WHERE a < 130)
INSERT INTO words SELECT 2, a, 1, 'كلمة' || a, NULL, NULL, NULL, NULL, NULL, NULL FROM n;
INSERT INTO words VALUES (2, 1, 1, 'الٓمٓ', NULL, NULL, NULL, NULL, NULL, NULL), (2, 3, 1, 'ٱلَّذِينَ', NULL, NULL, NULL, NULL, NULL, NULL);
