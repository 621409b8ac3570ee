#pragma once
// The picture at the end of a lumivar-render run made in this process (the options read as the
// command line reads them): its PNG bytes, or the image they hold. A run that is refused or
// fails is a test failure, and gives an empty picture.
#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

QByteArray pngDoRender(const std::vector<std::string>& argumentos);
// In 32-bit RGB.
QImage figuraDoRender(const std::vector<std::string>& argumentos);
