/*
 * Turns an errno value into a short phrase that callers set into a sentence of their own, as
 * RefusedText does before adding its full stop. Only the argument is read, not errno, so a caller
 * must take the number before a later call overwrites it.
 */
#include "system_text.h"

#include <cerrno>

std::string SystemText(int error) {
    switch (error) {
    case ENOENT:
        return "такого файла нет";
    case ENOTDIR:
        return "часть пути не каталог";
    case EISDIR:
        return "это каталог, а не файл";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case EIO:
        return "ошибка ввода-вывода";
    case ENXIO:
    case ENODEV:
        return "нет такого устройства";
    case ENOMEDIUM:
        return "в устройстве нет носителя";
    case ELOOP:
        return "слишком много символьных ссылок подряд";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ENOMEM:
        return "не хватает памяти";
    case EOVERFLOW:
    case EFBIG:
        return "файл слишком велик";
    case EPIPE:
        return "читающая сторона канала закрыта";
    case ENOSPC:
        return "на устройстве нет места";
    case EDQUOT:
        return "исчерпана дисковая квота";
    case EBADF:
        return "поток закрыт";
    case EAGAIN:
        return "ресурс временно недоступен";
    case EINVAL:
        return "недопустимый аргумент";
    default:
        // The number keeps an unlisted error recognisable: EPROTO, 71 on Linux, gives "системная
        // ошибка 71".
        return "системная ошибка " + std::to_string(error);
    }
}
