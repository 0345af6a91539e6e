#include "tgDMTurboLog.h"

#include "tgDMTurboAction.h"

namespace tgDMTurbo {

DMLog& DMLog::operator<<(const Action& action)
{
    // Appending leaves the position where it was: it marks how far the log
    // has been sent or replayed.
    uint32_t position = getPosition();
    setPosition(getSize());
    Stream::operator<<(action.getOperation());
    Stream::operator<<(static_cast<char>(action.getLayout()));
    for (unsigned i = 0; i < action.getNumWords(); ++i)
        Stream::operator<<(action.getWords()[i]);
    setPosition(position);
    ++m_count;
    return *this;
}

void DMLog::strmOut(Stream& s)
{
    s << m_count << getSize();
    s.inFrom(getBytes(), static_cast<int32_t>(getSize()));
    setPosition(getSize());
}

void DMLog::strmIn(Stream& s)
{
    uint32_t count, n;
    s >> count >> n;
    s.require(n);
    setPosition(getSize());
    inFrom(s.getBytes() + s.getPosition(), static_cast<int32_t>(n));
    s.setPosition(s.getPosition() + n);
    m_count += count;
}

uint32_t DMLog::execute(Stream& s, uint32_t n, VLogRun* run)
{
    if (n == 0)
        return 0;
    s.require(n);
    const uint32_t end = s.getPosition() + n;
    uint32_t replayed = 0;
    while (s.getPosition() < end) {
        if (end - s.getPosition() < 2)
            throw StreamDamage("log record beyond its chunk");
        char operation, layout;
        s >> operation >> layout;
        uint32_t words[Action::cMaxWords] = {};
        unsigned count = Action::getNumStr(operation, static_cast<uint8_t>(layout));
        if (count > Action::cMaxWords || end - s.getPosition() < 4 * count)
            throw StreamDamage("log record beyond its chunk");
        for (unsigned i = 0; i < count; ++i)
            s >> words[i];
        run->execute(operation, layout, words);
        ++replayed;
    }
    return replayed;
}

uint32_t DMLog::execute(VLogRun* run)
{
    return execute(*this, remaining(), run);
}

uint32_t DMLog::execute(Stream& s, VLogRun* run)
{
    uint32_t count, n;
    s >> count >> n;
    return execute(s, n, run);
}

}  // namespace tgDMTurbo
