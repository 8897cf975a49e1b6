#pragma once

#include <QDialog>

namespace ks {

// The about window: a picture, the product's particulars and "&Tamam".
class TFRMHAKKINDA : public QDialog
{
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ks
