#include "look.h"

#include "fonts.h"

#include <QApplication>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The windows are laid out in pixels for classic controls, and Qt's "Windows"
// style draws exactly those: 13-pixel check boxes, group captions on the
// frame's edge, and bevelled edges in light and shadow colours that show on
// the black windows too. Adjusted are the scroll bars, which must show their
// place in the event dialog's short boxes, and greyed captions.
class EditorStyle : public QProxyStyle
{
public:
    EditorStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
    {
    }

    // The base style lays a scroll bar out with arrow buttons as long as the
    // bar is wide, which leaves no track at all in the event dialog's 29-pixel
    // bars. While it lays out one bar, that bar's arrows and least thumb are
    // made shorter, so that at least a third of the bar is track and the thumb
    // shows where the text stands and how much of it is in view.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_ScrollBar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QScopedValueRollback<const QStyleOption *> layingOut(m_barLaidOut, option);
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (!option || option != m_barLaidOut)
            return value;
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        const int length = bar && bar->orientation == Qt::Horizontal ? option->rect.width() : option->rect.height();
        switch (metric) {
        case PM_ScrollBarExtent:
            return qMin(value, length / 3);
        case PM_ScrollBarSliderMin:
            return qMin(value, length / 6);
        default:
            return value;
        }
    }

    // The base style pads an arrow four pixels inside its button, which leaves
    // no room for it on the shortened buttons; there it is padded by the
    // button's two-pixel bevel only.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!bar || (element != CE_ScrollBarAddLine && element != CE_ScrollBarSubLine))
            return;
        const bool vertical = bar->orientation == Qt::Vertical;
        const int length = vertical ? option->rect.height() : option->rect.width();
        if (length >= QProxyStyle::pixelMetric(PM_ScrollBarExtent, option, widget))
            return;
        QStyleOption arrow = *option;
        arrow.rect = vertical ? option->rect.adjusted(4, 2, -4, -2) : option->rect.adjusted(2, 4, -2, -4);
        const bool add = element == CE_ScrollBarAddLine;
        const PrimitiveElement shape = vertical ? (add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp)
                                                : (add ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft);
        proxy()->drawPrimitive(shape, &arrow, painter, widget);
    }

    // A greyed text box still shows how much of its text is in view: the base
    // style leaves the thumb out of a disabled bar, so it is drawn over the
    // track, in the greyed colours.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || (bar->state & State_Enabled) || bar->maximum == bar->minimum)
            return;
        QStyleOptionSlider thumb = *bar;
        thumb.rect = proxy()->subControlRect(control, bar, SC_ScrollBarSlider, widget);
        thumb.state |= State_Enabled;
        proxy()->drawControl(CE_ScrollBarSlider, &thumb, painter, widget);
    }

    // Etched greyed text casts a white copy of itself one pixel down and to
    // the right, which smears the captions on the black windows.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_EtchDisabledText)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    mutable const QStyleOption *m_barLaidOut = nullptr;
};

// The classic scheme's grey for greyed text: at least 3:1 against white, the
// light grey of a disabled text box and the black windows alike.
constexpr QRgb GreyedText = qRgb(0x80, 0x80, 0x80);

} // namespace

void SetUpLook()
{
    // The style first: setting a style puts the palette back to the desktop's.
    QApplication::setStyle(new EditorStyle);
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(GreyedText));
    QApplication::setPalette(palette);
    // Every widget that names no face of its own: the Flood button, the event
    // dialog's text boxes, the menus and the message boxes.
    QApplication::setFont(InterfaceFont());
}
