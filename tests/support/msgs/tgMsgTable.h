// The message tables of the kit's libraries as the tests see them: every
// row (identifier, enumerator name, text) and the exceptions that carry the
// table's identifiers. A library's tests name failures by their enumerators
// (tgcFileZeroSize), and the shared matcher (tgMsgMatchers.h) prints names
// and texts rather than numbers. Each library has a header here that says
// which of its enumerations is which table (tgBaseMsgTable.h and the
// others); this core needs none of the libraries.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace tgTest {

// How a failure left the call: an exception of one of the kit's libraries
// (tgException and its kinds), one thrown across a plug-in boundary by a
// component (tgCommon::IException), a status of the component
// infrastructure (tgPlugInError), a standard exception, anything else, or
// nothing at all.
enum class tgMsgCarrier { none, library, component, status, standard, unknown };

const char* tgCarrierName(tgMsgCarrier c);

struct tgMsgRow {
    uint32_t id;
    const char* name;
    const char* text;
};

// What a call threw, as the tests compare it: the carrier, the identifier
// and the finished text, and the class of the exception.
struct tgThrown {
    tgMsgCarrier carrier = tgMsgCarrier::none;
    uint32_t id = 0;
    std::string text;
    std::string type;
};

class tgMsgTable {
public:
    // Recognises an exception whose identifiers come from this table (or
    // from a table of the same carrier) and fills out; false otherwise.
    typedef bool (*Translator)(const std::exception_ptr& e, tgThrown& out);
    // The text the library itself holds for an identifier as it runs.
    typedef std::string (*TextOf)(uint32_t id);

    // rows in identifier order, the end marker included where the table
    // has one. The table joins the process's list of tables, so that a
    // failure from it is named wherever it is reported.
    tgMsgTable(const char* library, tgMsgCarrier carrier, std::vector<tgMsgRow> rows, Translator translate,
               TextOf textOf);
    tgMsgTable(const tgMsgTable&) = delete;
    tgMsgTable& operator=(const tgMsgTable&) = delete;

    const char* library() const { return lib; }
    tgMsgCarrier carrier() const { return how; }
    const std::vector<tgMsgRow>& rows() const { return all; }
    // The row of an identifier, or null.
    const tgMsgRow* find(uint32_t id) const;
    std::string libraryText(uint32_t id) const { return textOf(id); }
    bool translate(const std::exception_ptr& e, tgThrown& out) const { return translator(e, out); }

    // Every table made in this process so far.
    static const std::vector<const tgMsgTable*>& known();
    // The row of identifier id among the tables of carrier c, or null.
    static const tgMsgRow* lookUp(tgMsgCarrier c, uint32_t id, const tgMsgTable** table = nullptr);

private:
    const char* lib;
    tgMsgCarrier how;
    std::vector<tgMsgRow> all;
    Translator translator;
    TextOf textOf;
};

// Specialised for each message enumeration of each library (in the
// library's header here): static const tgMsgTable& get().
template <class Enum>
struct tgMsgTableOf;

template <class Enum>
concept tgMsgEnum = requires { tgMsgTableOf<Enum>::get(); };

// One row of a table, from a library's message list (its X-macro).
#define TG_TEST_MSG_ROW(id, name, text) {id, #name, text},

// Makes a table known before main, in every program that includes its
// header: what a call threw is named whichever tables a test has used.
#define TG_TEST_KNOWN_MSG_TABLE(Enum, tag) \
    inline const ::tgTest::tgMsgTable& tgKnownMsgTable_##tag = ::tgTest::tgMsgTableOf<Enum>::get();

// Runs f and tells what it threw.
tgThrown tgCatch(const std::function<void()>& f);

// The readable name of a class ("Tesselgrid_4::tgError").
std::string tgTypeName(const std::type_info& t);

// "tgError tgcFileZeroSize (6, libtgBase): File 'f' has zero size." or
// "nothing", for messages.
std::string tgDescribe(const tgThrown& t);

}  // namespace tgTest
