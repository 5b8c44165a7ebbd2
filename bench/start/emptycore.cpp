// A Qt Core program that makes its application object and ends: what any
// Qt command-line program pays to start.
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
