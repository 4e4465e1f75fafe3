// A form's layout as its .ui file states it, for the Qt tests that take the
// controls, their places, the tab order and the event bindings from there
// rather than restate them.
#pragma once

#include <QFile>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <stdexcept>

struct TLayoutControl {
  QString Name, Class;
  QString Parent;  // the widget it lies in: the form or a frame
  QRect Place;     // in its parent
};

struct TLayoutBinding {
  QString Sender, Signal, Receiver, Slot;
};

struct TLayout {
  QString Class, Form;  // the form's class (TForm1) and its object (Form1)
  QSize Size;
  QList<TLayoutControl> Controls;  // in layout order
  QStringList TabOrder;
  QList<TLayoutBinding> Bindings;

  const TLayoutControl& Control(const QString& name) const {
    for (const TLayoutControl& control : Controls)
      if (control.Name == name) return control;
    throw std::runtime_error("the layout has no " + name.toStdString());
  }
};

inline TLayout ReadLayout(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + path.toStdString());
  QXmlStreamReader xml(&file);
  TLayout layout;
  QStringList widgets;  // the widgets the reader is inside, outermost first
  QRect rect;
  bool inBinding = false;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringView name = xml.name();
    if (xml.isEndElement() && name == u"widget") {
      widgets.removeLast();
      continue;
    }
    if (xml.isEndElement() && name == u"connection") {
      inBinding = false;
      continue;
    }
    if (xml.isEndElement() && name == u"rect" && !widgets.isEmpty()) {
      // A geometry's rectangle, the only rectangle a layout holds.
      if (widgets.size() == 1)
        layout.Size = rect.size();
      else
        layout.Controls.last().Place = rect;
      continue;
    }
    if (!xml.isStartElement()) continue;
    if (name == u"class" && widgets.isEmpty() && layout.Class.isEmpty()) {
      layout.Class = xml.readElementText();
    } else if (name == u"widget") {
      const QString object = xml.attributes().value(QLatin1String("name")).toString();
      if (widgets.isEmpty())
        layout.Form = object;
      else
        layout.Controls.append(TLayoutControl{
            object, xml.attributes().value(QLatin1String("class")).toString(), widgets.last(), {}});
      widgets.append(object);
    } else if (name == u"x" || name == u"y" || name == u"width" || name == u"height") {
      const int value = xml.readElementText().toInt();
      if (name == u"x") rect.moveLeft(value);
      if (name == u"y") rect.moveTop(value);
      if (name == u"width") rect.setWidth(value);
      if (name == u"height") rect.setHeight(value);
    } else if (name == u"tabstop") {
      layout.TabOrder << xml.readElementText();
    } else if (name == u"connection") {
      layout.Bindings.append(TLayoutBinding{});
      inBinding = true;
    } else if (inBinding) {
      TLayoutBinding& binding = layout.Bindings.last();
      const QString text = xml.readElementText();
      if (name == u"sender") binding.Sender = text;
      if (name == u"signal") binding.Signal = text;
      if (name == u"receiver") binding.Receiver = text;
      if (name == u"slot") binding.Slot = text;
    }
  }
  if (xml.hasError())
    throw std::runtime_error(path.toStdString() + ": " + xml.errorString().toStdString());
  return layout;
}

#ifdef LARVIKS_LAYOUT_DIR
// A form's layout as the build configured it: "TForm1" reads TForm1.ui.
inline TLayout FormLayout(const char* form) {
  return ReadLayout(QStringLiteral(LARVIKS_LAYOUT_DIR "/%1.ui").arg(QLatin1String(form)));
}
#endif
