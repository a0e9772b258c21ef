-- A small study database for the readers' tests. The ayah numbers are Hafs numbers, as the
-- study database keeps them: Qalun 2:196 covers Hafs 2:197 and 2:198, and surah 112 is
-- numbered alike in both. "pad(n)" texts are made below from a run of one letter.

CREATE TABLE surah_info (surah INTEGER PRIMARY KEY, revelation_type TEXT, revelation_order INTEGER,
    introduction TEXT, names TEXT, purposes TEXT, topics TEXT, virtues TEXT, prophet_guidance TEXT);
INSERT INTO surah_info VALUES (112, 'مكية', 22, '  عيّنة: مقدمة  ', 'null', '', NULL, 'عيّنة: فضل', 'عيّنة: هدي');
INSERT INTO surah_info VALUES (113, 'مكية', 'twenty', NULL, NULL, NULL, NULL, NULL, NULL);

CREATE TABLE asbab_books (book_id INTEGER PRIMARY KEY, title TEXT, author TEXT, death_year INTEGER, sort INTEGER);
INSERT INTO asbab_books VALUES (1, 'عيّنة: كتاب ثان', 'عيّنة: مؤلف ثان', NULL, 2);
INSERT INTO asbab_books VALUES (2, 'عيّنة: كتاب أول', 'عيّنة: مؤلف أول', 468, 1);
CREATE TABLE asbab_entries (id INTEGER PRIMARY KEY, book_id INTEGER, surah INTEGER, ayah_from INTEGER,
    ayah_to INTEGER, text TEXT);
INSERT INTO asbab_entries VALUES (1, 1, 2, 198, 200, 'عيّنة: يبدأ عند الثانية');
INSERT INTO asbab_entries VALUES (2, 2, 2, 195, 197, 'عيّنة: ينتهي عند الأولى');
INSERT INTO asbab_entries VALUES (3, 2, 2, 190, 196, 'عيّنة: قبلهما');
INSERT INTO asbab_entries VALUES (4, 2, 2, 199, 203, 'عيّنة: بعدهما');
INSERT INTO asbab_entries VALUES (5, 2, 2, 197, 197, 'null');
INSERT INTO asbab_entries VALUES (6, 1, 113, 1, 5, 'عيّنة: سورة');
INSERT INTO asbab_entries VALUES (7, 1, 113, 1, 5, X'3432');

CREATE TABLE mutashabihat_notes (id INTEGER PRIMARY KEY, note_text TEXT, media TEXT, ayahs_ref TEXT);
CREATE TABLE mutashabihat_by_ayah (note_id INTEGER, surah INTEGER, ayah INTEGER);
INSERT INTO mutashabihat_notes VALUES (1, 'عيّنة: مرتبطة بالآيتين', '[]', '2:255,3:18-19,abc');
INSERT INTO mutashabihat_notes VALUES (2, 'عيّنة: الثانية وحدها', '', NULL);
INSERT INTO mutashabihat_notes VALUES (3, 'null', '{"type":"youtube"}', '2:197');
INSERT INTO mutashabihat_notes VALUES (4, 'عيّنة: مقطع', '[{"type":"youtube","url":"https://video.example/embed/ab_C-9"},{"url":"https://example.org/x.png","file":"x.webp"}]', '2:197-198, 2:99999999999,115:1,٢:١,0:1');
INSERT INTO mutashabihat_by_ayah VALUES (2, 2, 198);
INSERT INTO mutashabihat_by_ayah VALUES (1, 2, 197);
INSERT INTO mutashabihat_by_ayah VALUES (1, 2, 198);
INSERT INTO mutashabihat_by_ayah VALUES (3, 2, 197);
INSERT INTO mutashabihat_by_ayah VALUES (4, 2, 198);

CREATE TABLE ahkam_notes (id INTEGER PRIMARY KEY, note_text TEXT, author TEXT, media TEXT, ayahs_ref TEXT);
CREATE TABLE ahkam_by_ayah (note_id INTEGER, surah INTEGER, ayah INTEGER);
-- note 10 is 149 characters with a video (a talk), 11 is 150 with a video (written), 12 is
-- written without media.
INSERT INTO ahkam_notes VALUES (10, 'من أحكام القرآن ' || substr(replace(hex(zeroblob(200)), '00', 'ب'), 1, 133), 'عيّنة: محاضر',
    '[{"type":"youtube","url":"https://video.example/embed/a1"}]', '112:1');
INSERT INTO ahkam_notes VALUES (11, 'عيّنة: ' || substr(replace(hex(zeroblob(200)), '00', 'ت'), 1, 143), NULL,
    '[{"type":"youtube","url":"https://video.example/embed/a2"}]', '112:1');
INSERT INTO ahkam_notes VALUES (12, 'عيّنة: حكم مكتوب', 'عيّنة: كاتب', NULL, '112:1-2');
INSERT INTO ahkam_by_ayah VALUES (10, 112, 1);
INSERT INTO ahkam_by_ayah VALUES (11, 112, 1);
INSERT INTO ahkam_by_ayah VALUES (12, 112, 1);

CREATE TABLE fatwas (id INTEGER PRIMARY KEY, title TEXT, question TEXT, answer TEXT, mufti TEXT, source_url TEXT,
    ayahs_ref TEXT);
CREATE TABLE fatwas_by_ayah (fatwa_id INTEGER, surah INTEGER, ayah INTEGER);
INSERT INTO fatwas VALUES (1, 'عيّنة: فتوى', 'عيّنة: سؤال', 'عيّنة: جواب', ' عيّنة: مفت ', 'https://www.tadarus.example/fatwa/1', '112:1');
INSERT INTO fatwas VALUES (2, NULL, 'عيّنة: سؤال ثان', NULL, NULL, 'http://www.questions.example/a/2', NULL);
INSERT INTO fatwas VALUES (3, 'null', NULL, 'عيّنة: جواب ثالث', 'null', 'https://elsewhere.example/3', NULL);
INSERT INTO fatwas VALUES (4, NULL, 'عيّنة: سؤال رابع', 'عيّنة: جواب رابع', NULL, NULL, NULL);
INSERT INTO fatwas_by_ayah VALUES (1, 112, 1);
INSERT INTO fatwas_by_ayah VALUES (2, 112, 1);
INSERT INTO fatwas_by_ayah VALUES (3, 112, 1);
INSERT INTO fatwas_by_ayah VALUES (4, 112, 1);

CREATE TABLE nasekh (surah INTEGER, ayah INTEGER, book_id INTEGER, passage TEXT, book_name TEXT, author TEXT,
    death_year INTEGER, part TEXT, page INTEGER);
INSERT INTO nasekh VALUES (2, 198, 1, 'عيّنة: نص مكرر', 'عيّنة: كتاب', 'عيّنة: مؤلف', NULL, NULL, NULL);
INSERT INTO nasekh VALUES (2, 197, 2, 'عيّنة: نص مكرر', 'عيّنة: كتاب', 'عيّنة: مؤلف', 338, '2', 14);
INSERT INTO nasekh VALUES (2, 197, 1, 'null', 'عيّنة: كتاب', 'عيّنة: مؤلف', NULL, NULL, NULL);
INSERT INTO nasekh VALUES (112, 2, 1, 'عيّنة: بلا مؤلف', 'عيّنة: كتاب', NULL, NULL, NULL, NULL);

CREATE TABLE qa_sets (id INTEGER PRIMARY KEY, title TEXT, description TEXT, count INTEGER, sort INTEGER);
INSERT INTO qa_sets VALUES (1, 'عيّنة: مجموعة ثانية', 'null', 3, 2);
INSERT INTO qa_sets VALUES (2, 'عيّنة: مجموعة أولى', 'عيّنة: وصف', 2, 1);
CREATE TABLE qa (id INTEGER PRIMARY KEY, set_id INTEGER, question TEXT, answer TEXT, options TEXT, correct INTEGER,
    explanation TEXT);
CREATE TABLE qa_by_ayah (qa_id INTEGER, surah INTEGER, ayah INTEGER);
INSERT INTO qa VALUES (1, 1, 'عيّنة: سؤال', 'عيّنة: جواب', '["أ", 2, "ب"]', 1, 'عيّنة: شرح');
INSERT INTO qa VALUES (2, 1, 'عيّنة: سؤال مفتوح', 'null', '{"a": 1}', NULL, 'null');
INSERT INTO qa VALUES (3, 2, NULL, 'عيّنة: جواب', NULL, NULL, NULL);
INSERT INTO qa_by_ayah VALUES (2, 2, 198);
INSERT INTO qa_by_ayah VALUES (1, 2, 197);
INSERT INTO qa_by_ayah VALUES (1, 2, 198);

CREATE TABLE waqafat (id INTEGER PRIMARY KEY, note_text TEXT, source TEXT, book_name TEXT, media TEXT);
CREATE TABLE waqafat_by_ayah (note_id INTEGER, surah INTEGER, ayah INTEGER);
-- note 21 is 120 characters with a video.
INSERT INTO waqafat VALUES (21, 'عيّنة: ' || substr(replace(hex(zeroblob(200)), '00', 'ث'), 1, 113), 'عيّنة: مصدر', NULL,
    '[{"type":"youtube","url":"https://video.example/embed/w1"}]');
INSERT INTO waqafat VALUES (22, 'عيّنة: وقفة مكتوبة', 'عيّنة: مصدر', 'عيّنة: كتاب', NULL);
INSERT INTO waqafat VALUES (23, 'الآية 5', NULL, NULL, '[{"type":"youtube"}]');
INSERT INTO waqafat_by_ayah VALUES (21, 112, 1);
INSERT INTO waqafat_by_ayah VALUES (22, 112, 1);
INSERT INTO waqafat_by_ayah VALUES (23, 112, 1);
CREATE TABLE topic_notes (id INTEGER PRIMARY KEY, note_text TEXT, source TEXT, media TEXT);
CREATE TABLE topic_notes_by_ayah (note_id INTEGER, surah INTEGER, ayah INTEGER);
INSERT INTO topic_notes VALUES (31, 'عيّنة: ملاحظة موضوع', 'عيّنة: مصدر موضوع', NULL);
INSERT INTO topic_notes_by_ayah VALUES (31, 112, 1);

CREATE TABLE balagha (id INTEGER PRIMARY KEY, note_text TEXT, source TEXT, book_name TEXT, media TEXT);
CREATE TABLE balagha_by_ayah (note_id INTEGER, surah INTEGER, ayah INTEGER);
-- 41 is 25 characters, 42 is 26, 43 starts "وقفات مع".
INSERT INTO balagha VALUES (41, 'عيّنة: ' || substr(replace(hex(zeroblob(40)), '00', 'ج'), 1, 18), NULL, NULL, NULL);
INSERT INTO balagha VALUES (42, 'عيّنة: ' || substr(replace(hex(zeroblob(40)), '00', 'ح'), 1, 19), 'عيّنة: مصدر', 'عيّنة: كتاب', NULL);
INSERT INTO balagha VALUES (43, 'وقفات مع الآية ' || substr(replace(hex(zeroblob(40)), '00', 'خ'), 1, 30), NULL, NULL, NULL);
INSERT INTO balagha_by_ayah VALUES (41, 112, 1);
INSERT INTO balagha_by_ayah VALUES (42, 112, 1);
INSERT INTO balagha_by_ayah VALUES (43, 112, 1);

CREATE TABLE topics_by_ayah (surah INTEGER, ayah INTEGER, topic_id INTEGER, topic_name TEXT, parent_id INTEGER);
INSERT INTO topics_by_ayah VALUES (2, 198, 7, 'عيّنة: موضوع ثان', NULL);
INSERT INTO topics_by_ayah VALUES (2, 197, 5, 'عيّنة: موضوع أول', 1);
INSERT INTO topics_by_ayah VALUES (2, 198, 5, 'عيّنة: موضوع أول', 1);
INSERT INTO topics_by_ayah VALUES (1, 1, 9, 'عيّنة: الفاتحة', NULL);
INSERT INTO topics_by_ayah VALUES (1, 2, 9, 'عيّنة: الفاتحة', NULL);
INSERT INTO topics_by_ayah VALUES (1, 3, 9, 'عيّنة: الفاتحة', NULL);
INSERT INTO topics_by_ayah VALUES (112, 1, 11, 'عيّنة: موضوع رديء', 'x');

CREATE TABLE meanings (id INTEGER PRIMARY KEY, surah INTEGER, ayah INTEGER, word_text TEXT, meaning TEXT, book_name TEXT,
    book_author TEXT);
INSERT INTO meanings VALUES (2, 112, 1, 'أحد', 'عيّنة: معنى ثان', 'عيّنة: كتاب', NULL);
INSERT INTO meanings VALUES (1, 112, 1, 'قل', 'عيّنة: معنى أول', NULL, 'عيّنة: مؤلف');

CREATE TABLE sarf (id INTEGER PRIMARY KEY, surah INTEGER, ayah INTEGER, book_id INTEGER, content TEXT, book_name TEXT,
    book_author TEXT, page INTEGER);
INSERT INTO sarf VALUES (1, 112, 1, 1, 'عيّنة: مشترك', 'عيّنة: كتاب', 'عيّنة: مؤلف', 3);
INSERT INTO sarf VALUES (2, 112, 2, 1, 'عيّنة: مشترك', 'عيّنة: كتاب', 'عيّنة: مؤلف', 3);
INSERT INTO sarf VALUES (3, 112, 3, 1, 'عيّنة: مشترك', 'عيّنة: كتاب', 'عيّنة: مؤلف', NULL);
INSERT INTO sarf VALUES (4, 112, 4, 1, 'عيّنة: مكرر في كتابين', 'عيّنة: كتاب', 'عيّنة: مؤلف', NULL);
INSERT INTO sarf VALUES (5, 112, 4, 2, 'عيّنة: مكرر في كتابين', 'عيّنة: كتاب ثان', NULL, NULL);
INSERT INTO sarf VALUES (6, 112, 4, 2, 'عيّنة: مرة واحدة', 'عيّنة: كتاب ثان', NULL, NULL);
INSERT INTO sarf VALUES (7, 113, 1, 1, 'عيّنة: صفحة رديئة', 'عيّنة: كتاب', NULL, 'x');
