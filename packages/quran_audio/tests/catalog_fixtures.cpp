// Catalogue documents for tst_quran_audio_catalog, kept apart from the test class.
#include <QtCore/QByteArray>

// Row 1's read number, and the folder its read names.
extern const QByteArray kReads;
// Read 501's server has no final slash while kReciters gives it one, and read 70's dot segments
// resolve to /qalun/t/, so comparing the two documents needs normalised addresses.
const QByteArray kReads = R"({"reads":[
    {"id":501,"name":"x","rewaya":"قالون عن نافع","server":"https://api.example/qalun/khalij"},
    {"id":64,"rewaya":"حفص عن عاصم","folder_url":"https://api.example/qalun/m/"},
    {"id":70,"riwayah":"قالون","server":"https://api.example/./qalun/../qalun/t/"}]})";

// A const at namespace scope is otherwise local to its file; declaring it extern first lets the
// test link to it.
extern const QByteArray kReciters;
// Reciter 13's read 501 names another server than read 501 of kReads does.
const QByteArray kReciters = R"({"reciters":[
    {"id":9101,"name":"صوت الخليج","moshaf":[
        {"id":501,"name":"قالون عن نافع","server":"https://api.example/qalun/khalij/","surah_list":"1,2,3"},
        {"id":64,"name":"حفص عن عاصم","server":"https://api.example/qalun/m/"}]},
    {"id":12,"name":"بلا مصاحف"},
    {"id":13,"name":"ع","moshaf":[
        {"id":501,"slug":"own_slug","server":"https://api.example/other/"},
        {"id":70,"server":"https://api.example/qalun/t","surah_audio":"1:10:abcd"},
        {"id":71,"server":"https://api.example/w/","timing_surahs":"1,2","image":"https://img.example/13.png"},
        {"id":72,"server":"https://api.example/x/","image":"ftp://img.example/13.png"},
        {"id":73,"slug":"../up","server":"https://api.example/y/"},
        {"id":74,"server":"http://plain.example/"}]}]})";
