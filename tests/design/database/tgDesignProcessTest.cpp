// Designs shared by processes: the edit lock refuses a second editor while
// readers see the last saved state, save-as never writes over a design
// another process edits, and a save killed at any moment leaves the old or
// the new design readable, never neither.
#include "tgDesignFileTestUtil.h"

#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "tgDesignError.h"

using namespace tgDesignFileTest;

namespace {

struct tgDesignProcess : DesignFileTest {
    static std::string bytes(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "rb");
        std::string out;
        if (!f)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        fclose(f);
        return out;
    }
};

// A child that runs body and then waits for the word to end; the parent
// reads one character it wrote first ('l' when body succeeded).
class Holder {
public:
    explicit Holder(const std::function<bool()>& body)
    {
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            char c = '!';
            try {
                if (body())
                    c = 'l';
            } catch (...) {
            }
            (void)!::write(toParent[1], &c, 1);
            (void)!::read(toChild[0], &c, 1);
            std::_Exit(0);
        }
    }
    char ready()
    {
        char c = 0;
        return ::read(toParent[0], &c, 1) == 1 ? c : 0;
    }
    ~Holder()
    {
        const char c = 'x';
        (void)!::write(toChild[1], &c, 1);
        int status = 0;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    int toChild[2] = {-1, -1};
    int toParent[2] = {-1, -1};
    pid_t pid = -1;
};

// The generation a design holds: "gen" and every "k<i>" carry the same
// number, else -1.
int generationOf(tgDesign* d, int keys)
{
    tgProp* p = tgProp::find(d, tgString("gen"), 0);
    if (!p)
        return -1;
    tgString g;
    p->getValue(g);
    for (int i = 0; i < keys; i++) {
        tgProp* k = tgProp::find(d, tgString(("k" + std::to_string(i)).c_str()), 0);
        tgString v;
        if (!k)
            return -1;
        k->getValue(v);
        if (!(v == g))
            return -1;
    }
    return std::stoi(g.getData());
}

void setGeneration(tgDesign* d, int gen, int keys)
{
    const tgString value(std::to_string(gen).c_str());
    for (int i = -1; i < keys; i++) {
        const tgString n(i < 0 ? "gen" : ("k" + std::to_string(i)).c_str());
        if (tgProp* p = tgProp::find(d, n, 0))
            static_cast<tgStringProp*>(p)->setValue(value);
        else
            tgStringProp::create(d, n, value);
    }
}

}  // namespace

TEST_F(tgDesignProcess, ASecondEditorIsRefusedAndAReaderSeesTheLastSave)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 3);
    d->save();
    // Edited on after the save: another process must not see this.
    addProps(d, 1, 10);
    ASSERT_TRUE(inChild([this] {
        closeLibs();
        openLib("lib");
        if (raisedText([] { open("c", 'a'); }) != "Unable to lock database file for lib/c/layout.")
            return false;
        if (tgDesign::find(name("lib"), name("c"), name("layout")))
            return false;
        if (tgLib::find(name("lib"))->getAccessLevel() != tgcNoLibAccessLevel)
            return false;
        tgDesign* r = open("c", 'r');
        return prop(r, "p2") == "value2" && prop(r, "p10").empty() &&
               raised([&] { r->reopen('a'); }) == tgcUnableLockDatabaseFile && r->getMode() == 'r';
    }));
    // Once the editor lets go, the other process may edit.
    d->close();
    EXPECT_TRUE(inChild([this] {
        closeLibs();
        openLib("lib");
        tgDesign* e = open("c", 'a');
        return e->getMode() == 'a' && prop(e, "p10").empty();
    }));
}

TEST_F(tgDesignProcess, ModeAFindsTheFileRewrittenByAnotherProcess)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 1);
    d->save();
    d->reopen('A');
    d->reopen('r');
    // Another process rewrites the file meanwhile.
    ASSERT_TRUE(inChild([this] {
        closeLibs();
        openLib("lib");
        tgDesign* e = open("c", 'a');
        addProps(e, 1, 5);
        e->save();
        return true;
    }));
    EXPECT_EQ(raisedText([&] { d->reopen('A'); }), "Design database on disk is newer than the database in memory.");
    EXPECT_EQ(d->getMode(), 'r');
    // The lock taken for the check was given back.
    EXPECT_TRUE(inChild([this] {
        closeLibs();
        openLib("lib");
        return open("c", 'a') != nullptr;
    }));
}

TEST_F(tgDesignProcess, SaveAsOntoADesignAnotherProcessEditsIsRefused)
{
    makeLib("lib");
    tgDesign* t = open("t", 'w');
    addProps(t, 2);
    t->save();
    t->purge();
    const std::string before = bytes(designFile("t"));
    Holder holder([this] {
        closeLibs();
        openLib("lib");
        return open("t", 'a') != nullptr;
    });
    ASSERT_EQ(holder.ready(), 'l');
    tgDesign* d = open("c", 'w');
    addProps(d, 5, 100);
    EXPECT_EQ(raisedText([&] { d->saveAs(name("lib"), name("t"), name("layout")); }),
              "Unable to lock database file for lib/t/layout.");
    EXPECT_EQ(bytes(designFile("t")), before);
}

TEST_F(tgDesignProcess, ASaveKilledAtAnyMomentLeavesOneWholeDesign)
{
    constexpr int keys = 1000;
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    setGeneration(d, 0, keys);
    d->save();
    // The moments of the kills spread over about four saves.
    const auto start = std::chrono::steady_clock::now();
    setGeneration(d, 0, keys);
    d->save();
    const long saveMicros = std::max<long>(
        1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    d->purge();
    std::mt19937 random(4711);
    int lastSeen = 0;
    for (int round = 0; round < 20; round++) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Saves new generations until killed.
            closeLibs();
            openLib("lib");
            tgDesign* e = open("c", 'a');
            int gen = generationOf(e, keys);
            const char c = 's';
            (void)!::write(go[1], &c, 1);
            for (;;) {
                setGeneration(e, ++gen, keys);
                e->save();
            }
        }
        char c = 0;
        ASSERT_EQ(::read(go[0], &c, 1), 1);
        ::close(go[0]);
        ::close(go[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (4 * saveMicros)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        tgDesign* r = open("c", 'r');
        const int gen = generationOf(r, keys);
        EXPECT_GE(gen, lastSeen) << "round " << round;
        lastSeen = gen;
        r->purge();
    }
    EXPECT_GT(lastSeen, 0);
}
