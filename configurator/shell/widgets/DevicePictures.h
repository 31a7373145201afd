#pragma once
// The pictures the windows show: the 100x100 device pictures by picture
// number and the command images by command.
#include <QIcon>

namespace quellor {

enum class Command;

QIcon devicePicture(int pictureIndex);
QIcon commandImage(Command command);

}  // namespace quellor
