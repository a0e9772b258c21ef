-- A small classic i'rab database for the readers' tests (Hafs numbering).
CREATE TABLE irab (surah INTEGER, ayah INTEGER, text TEXT);
INSERT INTO irab VALUES (2, 5, 'عيّنة: إعراب الآية الخامسة');
INSERT INTO irab VALUES (2, 7, 'عيّنة: يراجع إعراب الآية «٥» ففيه الكفاية');
INSERT INTO irab VALUES (2, 8, 'عيّنة: انظر الآية 9');
INSERT INTO irab VALUES (2, 10, 'عيّنة: ينظر آية "10" نفسها');
INSERT INTO irab VALUES (2, 197, 'عيّنة: نص واحد للآيتين');
INSERT INTO irab VALUES (2, 198, 'عيّنة: نص واحد للآيتين');
INSERT INTO irab VALUES (2, 11, '   ');
