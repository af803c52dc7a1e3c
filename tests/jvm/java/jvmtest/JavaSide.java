package jvmtest;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** What the app's Java classes were called with, and what they answer. */
public final class JavaSide {
    /** One call: "Class.method" and its arguments. */
    public static final class Call {
        public final String name;
        public final List<Object> args;

        Call(String name, Object[] args) {
            this.name = name;
            this.args = Arrays.asList(args);
        }

        @Override
        public String toString() {
            return name + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Map<String, Object> answers = Collections.synchronizedMap(new HashMap<>());
    private static final Map<String, Boolean> throwing = new ConcurrentHashMap<>();

    private JavaSide() {}

    /** Records the call, then throws if told to, else answers (fallback when nothing is set). */
    @SuppressWarnings("unchecked")
    public static <T> T answer(String name, T fallback, Object... args) {
        synchronized (calls) {
            calls.add(new Call(name, args));
        }
        if (throwing.containsKey(name)) {
            throw new IllegalStateException(name + " fails as the test asked");
        }
        return answers.containsKey(name) ? (T) answers.get(name) : fallback;
    }

    /** Records a call that answers nothing (throwing if told to). */
    public static void called(String name, Object... args) {
        answer(name, null, args);
    }

    public static void setAnswer(String name, Object value) {
        answers.put(name, value);
    }

    public static void setFailing(String name, boolean fails) {
        if (fails) {
            throwing.put(name, true);
        } else {
            throwing.remove(name);
        }
    }

    /** The calls of that name since the last clear, in order. */
    public static List<Call> callsOf(String name) {
        List<Call> found = new ArrayList<>();
        synchronized (calls) {
            for (Call call : calls) {
                if (call.name.equals(name)) {
                    found.add(call);
                }
            }
        }
        return found;
    }

    public static void clear() {
        synchronized (calls) {
            calls.clear();
        }
    }
}
