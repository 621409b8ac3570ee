#pragma once
// Descritor: a file descriptor owned by this object and closed when it goes away (-1: none).
#include <unistd.h>

#include <utility>

class Descritor {
  public:
    explicit Descritor(int fd = -1) : fd(fd) {}
    ~Descritor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descritor(Descritor&& outro) noexcept : fd(std::exchange(outro.fd, -1)) {}
    Descritor& operator=(Descritor&& outro) noexcept {
        if (this != &outro) {
            Descritor velho(std::exchange(fd, std::exchange(outro.fd, -1)));
        }
        return *this;
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    int get() const { return fd; }
    // Gives the descriptor away: it is no longer closed here.
    int solta() { return std::exchange(fd, -1); }
    // Closes now; false (with errno set) when closing reported an error.
    bool fecha() {
        const int r = ::close(fd);
        fd = -1;
        return r == 0;
    }

  private:
    int fd;
};
