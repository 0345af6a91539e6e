#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A fresh temporary directory, removed with everything in it at the end of
// the test.
class TestTempDir {
public:
    TestTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tgCommonTest.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TestTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::string& path() const { return m_path; }

    // Writes a file (creating its directory) and returns its full path.
    std::string write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path file = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file.string();
    }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
