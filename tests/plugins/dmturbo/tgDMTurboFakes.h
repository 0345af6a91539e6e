// Stand-ins for what the back end talks to besides its server: the access
// object of the library-management layer, which records what the back end
// reports, and a lock daemon on this host's port 16725 (the tests run in a
// private network namespace) with scripted replies.
#ifndef TG_DMTURBO_FAKES_H
#define TG_DMTURBO_FAKES_H

#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DMObject.h"
#include "IDMAccess.h"
#include "PlugInBase.h"
#include "tgDMTurboObjectNames.h"

namespace tgDMTurboTest {

inline std::string describe(tgPlugIn::IDMObject* object)
{
    tgDMTurbo::ObjectNames names;
    tgDMTurbo::describeObject(object, names);
    if (names.kind == tgDMTurbo::ObjectNames::cFile) {
        std::string name;
        tgDMTurbo::describeFile(object, name, names);
        void* out = nullptr;
        object->queryInterface(tgPlugIn::IID_IDMFile, &out);
        tgCommon::SPtr<tgPlugIn::IDMFile> file(static_cast<tgPlugIn::IDMFile*>(out));
        file->release();
        std::string text = "file " + name + " in";
        for (unsigned i = 0; i < names.count(); ++i)
            text += " " + names.names[i];
        if (names.count() == 0)
            text += " lib";
        if (file->isPrimary())
            text += " primary";
        tgPlugIn::IDMFile* leader = nullptr;
        file->getLeader(leader);
        if (leader) {
            text += " led by " + std::string(leader->getName()->str());
            leader->release();
        }
        return text;
    }
    static const char* kinds[] = {"lib", "cell", "view", "cellview"};
    std::string text = kinds[names.kind];
    for (unsigned i = 0; i < names.count(); ++i)
        text += " " + names.names[i];
    return text;
}

// Records every report as a line of text.
class FakeAccess : public tgCommon::PlugInBase<tgPlugIn::IDMAccess> {
public:
    FakeAccess() : m_lib(new tgPlugIn::DMLib("lib")) {}

    void add(tgPlugIn::IDMObject* object, bool onlyIfMissing) override
    {
        calls.push_back(std::string(onlyIfMissing ? "add " : "load ") + describe(object));
    }
    void addLeader(tgPlugIn::IDMFile* follower) override { calls.push_back("leader " + describe(follower)); }
    void create(tgPlugIn::IDMObject*) override {}
    void destroy(tgPlugIn::IDMObject* object) override { calls.push_back("destroy " + describe(object)); }
    void getMappedName(uint32_t, const char*, uint32_t, tgCommon::IString*& out) override { out = nullptr; }
    tgCommon::SPtr<tgPlugIn::IDMLib> getDMLib() override { return m_lib; }

    std::vector<std::string> calls;

private:
    tgCommon::SPtr<tgPlugIn::IDMLib> m_lib;
};

// A lock daemon on 127.0.0.1:16725 answering from a table of replies (by
// request text); "ProcAlive <pid>" falls back to the reply of "ProcAlive".
// A reply of "<split>" plus text sends the text in two parts.
class FakeLockDaemon {
public:
    explicit FakeLockDaemon(std::map<std::string, std::string> replies) : m_replies(std::move(replies))
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(16725);
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        listening = bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(m_fd, 16) == 0;
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeLockDaemon()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }

    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests;
    }

    bool listening = false;

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            int c = accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            unsigned char head[4];
            std::string text;
            if (recv(c, head, 4, MSG_WAITALL) == 4) {
                uint32_t n = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) | (uint32_t(head[2]) << 8) | head[3];
                text.resize(n);
                if (n > 0 && recv(c, text.data(), n, MSG_WAITALL) != static_cast<ssize_t>(n))
                    text.clear();
            }
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_requests.push_back(text);
            }
            auto it = m_replies.find(text);
            if (it == m_replies.end())
                it = m_replies.find(text.substr(0, text.find(' ')));
            if (it != m_replies.end())
                reply(c, it->second);
            close(c);
        }
    }

    static void reply(int c, std::string text)
    {
        bool split = text.rfind("<split>", 0) == 0;
        if (split)
            text = text.substr(7);
        std::string frame(4, '\0');
        uint32_t n = static_cast<uint32_t>(text.size());
        frame[0] = static_cast<char>(n >> 24);
        frame[1] = static_cast<char>(n >> 16);
        frame[2] = static_cast<char>(n >> 8);
        frame[3] = static_cast<char>(n);
        frame += text;
        if (split) {
            send(c, frame.data(), 6, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            send(c, frame.data() + 6, frame.size() - 6, MSG_NOSIGNAL);
        } else {
            send(c, frame.data(), frame.size(), MSG_NOSIGNAL);
        }
    }

    std::map<std::string, std::string> m_replies;
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

}  // namespace tgDMTurboTest

#endif
