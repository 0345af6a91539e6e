// Writes the library image: the whole contents of a library as counts and
// string identifiers, in one pass. The library's files, then its views, then
// its cells; every object's file list is a count and, per file, its name, its
// data-file number and the file list of its followers. Files and cells follow
// ascending name identifier, except that a cell view's primary file comes
// first. An empty library is twelve zero bytes.
#pragma once
namespace tgDMTurbo {

class DBLib;
class DBObject;
class Stream;

class DBOut {
public:
    explicit DBOut(const DBLib* lib) : m_lib(lib) {}

    void doLib(Stream& s) const;
    void doFiles(Stream& s, const DBObject* object) const;
    void doViews(Stream& s) const;
    void doCells(Stream& s) const;

private:
    const DBLib* m_lib;
};

}  // namespace tgDMTurbo
